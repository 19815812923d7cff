-- Pirrow (stage 2 boss). Two Pirrow options circle the boss; the Nemra option waits at
-- the top corner and sweeps the top of the field from half life. Packs change at 70, 40
-- and 15 percent of the life the fight began with.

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

function BossPirrow_Initialize()
	BossPirrow_nFrame = 0
	BossPirrow_nStartLife = GetBossLife()
	BossPirrow_nPack = 0
	BossPirrow_fAngle = 0
	BossPirrow_nSweepDir = 1
	SetBossMoveSpeed(2.5)
	SetBossTargetPosition(240, 90)
	SetBossActiveFireInfoPackNo(0)
	for i = 0, 2 do
		SetOptionFireEnable(i, false)
		SetOptionMoveSpeed(i, 6)
	end
end

function BossPirrow_Tick()
	BossPirrow_nFrame = BossPirrow_nFrame + 1
	local n = BossPirrow_nFrame
	local fLife = GetBossLife() / BossPirrow_nStartLife
	local nPack = 0
	if fLife < 0.15 then
		nPack = 3
	elseif fLife < 0.40 then
		nPack = 2
	elseif fLife < 0.70 then
		nPack = 1
	end
	if nPack ~= BossPirrow_nPack then
		BossPirrow_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if n == 60 then
		SetBossFireEnable(true)
	end
	-- A slow figure of eight over the top of the field.
	if n > 60 and Mod(n, 30) == 0 then
		local t = n / 240
		SetBossTargetPosition(240 + 100 * math.sin(t), 100 + 40 * math.sin(2 * t))
	end
	local bx, by = GetBossPosition()
	BossPirrow_fAngle = BossPirrow_fAngle + 0.04
	for i = 1, 2 do
		local a = BossPirrow_fAngle + (i - 1) * math.pi
		local x = bx + 72 * math.cos(a)
		local y = by + 40 + 48 * math.sin(a)
		SetOptionTargetPosition(i, x, y)
		if n > 40 and Near(i, x, y) then
			SetOptionFireEnable(i, true)
		end
	end
	if fLife < 0.5 then
		local ox, oy = GetOptionPosition(0)
		if ox ~= nil then
			if ox > 430 then
				BossPirrow_nSweepDir = -1
			elseif ox < 50 then
				BossPirrow_nSweepDir = 1
			end
			SetOptionTargetPosition(0, ox + 24 * BossPirrow_nSweepDir, 40)
			SetOptionMoveSpeed(0, 2.5)
			SetOptionFireEnable(0, true)
		end
	else
		SetOptionTargetPosition(0, 40, 40)
	end
end
