-- The small Breska (stage 3 mid-boss, met again in stage 5). Its two flankers hold the
-- sides; the small Jinkle wanders above it and its pose follows the way it moves.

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

-- Pose 0 still, 1 and 2 moving left, 3 and 4 moving right (the faster, the further).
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

function BossSmallBreska_Initialize()
	BossSmallBreska_nFrame = 0
	BossSmallBreska_nStartLife = GetBossLife()
	BossSmallBreska_nPack = 0
	BossSmallBreska_fJinkleX = 240
	SetBossMoveSpeed(2.0)
	SetBossTargetPosition(240, 90)
	SetBossActiveFireInfoPackNo(0)
	for i = 0, 2 do
		SetOptionFireEnable(i, false)
		SetOptionMoveSpeed(i, 5)
	end
end

function BossSmallBreska_Tick()
	BossSmallBreska_nFrame = BossSmallBreska_nFrame + 1
	local n = BossSmallBreska_nFrame
	local nPack = 3 - math.floor(GetBossLife() * 4 / BossSmallBreska_nStartLife)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossSmallBreska_nPack then
		BossSmallBreska_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if n == 60 then
		SetBossFireEnable(true)
	end
	if n > 60 and Mod(n, 90) == 0 then
		SetBossTargetPosition(160 + math.random(0, 160), 70 + math.random(0, 50))
	end
	local bx, by = GetBossPosition()
	local aSide = {60, 420}
	for i = 1, 2 do
		local y = 140 + 30 * math.sin(n / 40 + i)
		SetOptionTargetPosition(i, aSide[i], y)
		if Near(i, aSide[i], y) then
			SetOptionFireEnable(i, true)
		end
	end
	local x = 240 + 150 * math.sin(n / 70)
	local ox = GetOptionPosition(0)
	if ox ~= nil then
		SetOptionValue(0, Pose(x - ox))
	end
	SetOptionTargetPosition(0, x, 48)
	if n > 90 then
		SetOptionFireEnable(0, true)
	end
end
