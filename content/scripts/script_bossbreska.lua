-- Breska (stage 3 boss). Its flankers sweep down the sides and back; Jinkle keeps watch
-- above and dives at the player at each quarter of the boss's life.

local function Mod(a, b)
	return a - math.floor(a / b) * b
end

local function Near(i, x, y)
	local ox, oy = GetOptionPosition(i)
	if ox == nil then
		return false
	end
	return math.abs(ox - x) < 6 and math.abs(oy - y) < 6
end

local function Pose(dx)
	if dx < -3 then
		return 2
	elseif dx < -0.5 then
		return 1
	elseif dx > 3 then
		return 4
	elseif dx > 0.5 then
		return 3
	end
	return 0
end

function BossBreska_Initialize()
	BossBreska_nFrame = 0
	BossBreska_nStartLife = GetBossLife()
	BossBreska_nPack = 0
	BossBreska_nDive = 0
	BossBreska_fDiveX = 240
	BossBreska_fDiveY = 300
	SetBossMoveSpeed(2.0)
	SetBossTargetPosition(240, 80)
	SetBossActiveFireInfoPackNo(0)
	for i = 0, 2 do
		SetOptionFireEnable(i, false)
		SetOptionMoveSpeed(i, 5)
	end
end

function BossBreska_Tick()
	BossBreska_nFrame = BossBreska_nFrame + 1
	local n = BossBreska_nFrame
	local nPack = 3 - math.floor(GetBossLife() * 4 / BossBreska_nStartLife)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossBreska_nPack then
		BossBreska_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
		-- A threshold: Jinkle dives at where the player is now.
		local px, py = GetPlayerPosition()
		BossBreska_nDive = 90
		BossBreska_fDiveX = math.max(40, math.min(440, px))
		BossBreska_fDiveY = math.max(200, math.min(400, py - 60))
	end
	if n == 60 then
		SetBossFireEnable(true)
	end
	if n > 60 and Mod(n, 120) == 0 then
		SetBossTargetPosition(150 + math.random(0, 180), 60 + math.random(0, 60))
	end
	-- The flankers run down the sides and back up, once every eight seconds.
	local fSweep = 0.5 - 0.5 * math.cos(n * math.pi / 240)
	for i = 1, 2 do
		local x = 40 + (i - 1) * 400
		local y = 60 + 260 * fSweep
		SetOptionTargetPosition(i, x, y)
		if n > 30 and (n > 120 or Near(i, x, y)) then
			SetOptionFireEnable(i, true)
		end
	end
	local x, y = 240 + 160 * math.sin(n / 60), 44
	if BossBreska_nDive > 0 then
		BossBreska_nDive = BossBreska_nDive - 1
		x, y = BossBreska_fDiveX, BossBreska_fDiveY
		SetOptionMoveSpeed(0, 7)
	else
		SetOptionMoveSpeed(0, 4)
	end
	local ox = GetOptionPosition(0)
	if ox ~= nil then
		SetOptionValue(0, Pose(x - ox))
	end
	SetOptionTargetPosition(0, x, y)
	if n > 90 then
		SetOptionFireEnable(0, true)
	end
end
