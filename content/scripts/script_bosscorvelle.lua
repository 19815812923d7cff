-- Corvelle (stage 4 boss). It stands (form 1) and now and then throws (form 2) its blade,
-- the option, whose form shows the way it flies (1-8: down, down-right, right, up-right,
-- up, up-left, left, down-left). Between throws the blade is invisible (form 0) and kept
-- at the boss, since it still touches. Below 30 percent the boss takes form 0.

local function Mod(a, b)
	return a - math.floor(a / b) * b
end

local function Direction(dx, dy)
	local a = math.atan2(dx, dy)
	return Mod(math.floor(a / (math.pi / 4) + 0.5), 8)
end

function BossCorvelle_Initialize()
	BossCorvelle_nFrame = 0
	BossCorvelle_nStartLife = GetBossLife()
	BossCorvelle_nPack = 0
	BossCorvelle_nThrow = 0
	BossCorvelle_fThrowX = 240
	BossCorvelle_fThrowY = 400
	SetBossMoveSpeed(2.0)
	SetBossTargetPosition(240, 90)
	SetBossActiveFireInfoPackNo(0)
	SetBossValue(1)
	SetOptionValue(0, 0)
	SetOptionFireEnable(0, false)
	SetOptionMoveSpeed(0, 8)
end

function BossCorvelle_Tick()
	BossCorvelle_nFrame = BossCorvelle_nFrame + 1
	local n = BossCorvelle_nFrame
	local fLife = GetBossLife() / BossCorvelle_nStartLife
	local nPack = 3 - math.floor(fLife * 4)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossCorvelle_nPack then
		BossCorvelle_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if n == 50 then
		SetBossFireEnable(true)
	end
	if n > 50 and Mod(n, 150) == 0 then
		SetBossTargetPosition(160 + math.random(0, 160), 70 + math.random(0, 70))
	end
	local bx, by = GetBossPosition()
	if BossCorvelle_nThrow == 0 and n > 120 and Mod(n, 240) == 0 then
		local px, py = GetPlayerPosition()
		BossCorvelle_nThrow = 120
		-- Thrown at the player's column, but only down to y 300: it cuts across the field
		-- above the ship and comes back, firing on the way.
		BossCorvelle_fThrowX = math.max(40, math.min(440, px))
		BossCorvelle_fThrowY = 300
	end
	if BossCorvelle_nThrow > 0 then
		BossCorvelle_nThrow = BossCorvelle_nThrow - 1
		local x, y = BossCorvelle_fThrowX, BossCorvelle_fThrowY
		if BossCorvelle_nThrow < 60 then
			x, y = bx, by
		end
		local ox, oy = GetOptionPosition(0)
		if ox ~= nil then
			SetOptionValue(0, 1 + Direction(x - ox, y - oy))
		end
		SetOptionTargetPosition(0, x, y)
		SetOptionFireEnable(0, true)
		SetBossValue(2)
	else
		SetOptionValue(0, 0)
		SetOptionTargetPosition(0, bx, by)
		SetOptionFireEnable(0, false)
		SetBossValue(1)
	end
	if fLife < 0.3 then
		SetBossValue(0)
	end
end
