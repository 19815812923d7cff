-- Dawsel (stage 6 boss). It stands (form 1) in its first and third phases and attacks
-- (form 0) in the others. Four syringes circle it, each pointing the way it flies
-- (forms 0-7: down, down-right, right, up-right, up, up-left, left, down-left).

local function Mod(a, b)
	return a - math.floor(a / b) * b
end

local function Direction(dx, dy)
	local a = math.atan2(dx, dy)
	return Mod(math.floor(a / (math.pi / 4) + 0.5), 8)
end

function BossDawsel_Initialize()
	BossDawsel_nFrame = 0
	BossDawsel_nStartLife = GetBossLife()
	BossDawsel_nPack = 0
	BossDawsel_fAngle = 0
	BossDawsel_nInPlace = 0
	SetBossMoveSpeed(2.0)
	SetBossTargetPosition(240, 90)
	SetBossActiveFireInfoPackNo(0)
	SetBossValue(1)
	for i = 0, 3 do
		SetOptionFireEnable(i, false)
		SetOptionMoveSpeed(i, 6)
	end
end

function BossDawsel_Tick()
	BossDawsel_nFrame = BossDawsel_nFrame + 1
	local n = BossDawsel_nFrame
	local nPack = 3 - math.floor(GetBossLife() * 4 / BossDawsel_nStartLife)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossDawsel_nPack then
		BossDawsel_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if Mod(nPack, 2) == 0 then
		SetBossValue(1)
	else
		SetBossValue(0)
	end
	if n == 60 then
		SetBossFireEnable(true)
	end
	if n > 60 and Mod(n, 120) == 0 then
		SetBossTargetPosition(170 + math.random(0, 140), 70 + math.random(0, 60))
	end
	local bx, by = GetBossPosition()
	-- The ring widens and turns faster as the fight goes on.
	BossDawsel_fAngle = BossDawsel_fAngle + 0.02 + 0.01 * nPack
	local r = 90 + 10 * nPack
	for i = 0, 3 do
		local a = BossDawsel_fAngle + i * math.pi / 2
		local x = math.max(16, math.min(464, bx + r * math.cos(a)))
		local y = math.max(16, math.min(464, by + 30 + r * 0.7 * math.sin(a)))
		local ox, oy = GetOptionPosition(i)
		if ox ~= nil then
			SetOptionValue(i, Direction(x - ox, y - oy))
			if math.abs(ox - x) < 8 and math.abs(oy - y) < 8 then
				SetOptionFireEnable(i, true)
			end
		end
		SetOptionTargetPosition(i, x, y)
	end
end
