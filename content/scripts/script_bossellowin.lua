-- Ellowin (stage 5 boss): a pure pattern fight in four phases, each with its own pack and
-- its own way of drifting.

local function Mod(a, b)
	return a - math.floor(a / b) * b
end

function BossEllowin_Initialize()
	BossEllowin_nFrame = 0
	BossEllowin_nStartLife = GetBossLife()
	BossEllowin_nPack = 0
	SetBossMoveSpeed(1.5)
	SetBossTargetPosition(240, 100)
	SetBossActiveFireInfoPackNo(0)
end

function BossEllowin_Tick()
	BossEllowin_nFrame = BossEllowin_nFrame + 1
	local n = BossEllowin_nFrame
	local nPack = 3 - math.floor(GetBossLife() * 4 / BossEllowin_nStartLife)
	if nPack < 0 then
		nPack = 0
	end
	if nPack ~= BossEllowin_nPack then
		BossEllowin_nPack = nPack
		SetBossActiveFireInfoPackNo(nPack)
	end
	if n == 60 then
		SetBossFireEnable(true)
	end
	if n > 60 and Mod(n, 10) == 0 then
		local t = n / 60
		if nPack == 0 then
			SetBossTargetPosition(240 + 80 * math.sin(t / 2), 100)
		elseif nPack == 1 then
			SetBossTargetPosition(240 + 100 * math.cos(t / 1.5), 110 + 50 * math.sin(t / 1.5))
		elseif nPack == 2 then
			SetBossTargetPosition(240, 80 + 40 * math.sin(t))
		else
			SetBossTargetPosition(240 + 40 * math.sin(t * 2), 120)
		end
	end
end
