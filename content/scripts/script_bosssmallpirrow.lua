-- The small Pirrow (stage 2 mid-boss): sways across the top, one pack per quarter of life.

local function Mod(a, b)
	return a - math.floor(a / b) * b
end

function BossSmallPirrow_Initialize()
	BossSmallPirrow_nFrame = 0
	BossSmallPirrow_nStartLife = GetBossLife()
	BossSmallPirrow_nPack = 0
	SetBossMoveSpeed(2.0)
	SetBossTargetPosition(240, 80)
	SetBossActiveFireInfoPackNo(0)
end

function BossSmallPirrow_Tick()
	BossSmallPirrow_nFrame = BossSmallPirrow_nFrame + 1
	local n = BossSmallPirrow_nFrame
	local nPack = 3 - math.floor(GetBossLife() * 4 / BossSmallPirrow_nStartLife)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossSmallPirrow_nPack then
		BossSmallPirrow_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if n == 50 then
		SetBossFireEnable(true)
	end
	if n > 50 and Mod(n, 20) == 0 then
		SetBossTargetPosition(240 + 110 * math.sin(n / 90), 80 + 16 * math.sin(n / 45))
	end
end
