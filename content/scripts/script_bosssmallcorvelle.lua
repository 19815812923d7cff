-- The small Corvelle (stage 4 mid-boss, met again in stage 6): short dashes between four
-- posts, a pause at each, one pack per quarter of life.

local function Mod(a, b)
	return a - math.floor(a / b) * b
end

function BossSmallCorvelle_Initialize()
	BossSmallCorvelle_nFrame = 0
	BossSmallCorvelle_nStartLife = GetBossLife()
	BossSmallCorvelle_nPack = 0
	BossSmallCorvelle_nPost = 0
	SetBossMoveSpeed(3.0)
	SetBossTargetPosition(240, 84)
	SetBossActiveFireInfoPackNo(0)
end

function BossSmallCorvelle_Tick()
	BossSmallCorvelle_nFrame = BossSmallCorvelle_nFrame + 1
	local n = BossSmallCorvelle_nFrame
	local nPack = 3 - math.floor(GetBossLife() * 4 / BossSmallCorvelle_nStartLife)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossSmallCorvelle_nPack then
		BossSmallCorvelle_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if n == 40 then
		SetBossFireEnable(true)
	end
	if n > 40 and Mod(n, 100) == 0 then
		local aX = {150, 330, 300, 180}
		local aY = {70, 70, 150, 150}
		BossSmallCorvelle_nPost = Mod(BossSmallCorvelle_nPost + 1 + math.random(0, 2), 4)
		SetBossMoveSpeed(6.0)
		SetBossTargetPosition(aX[BossSmallCorvelle_nPost + 1], aY[BossSmallCorvelle_nPost + 1])
	end
end
