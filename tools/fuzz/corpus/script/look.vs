# The portrait in heart glasses, turned towards a tap at the right (idle motion off, so
# the look holds).
pref int intro 1
pref int motion 1
wear glasses glasses_hart
frames 2
tap 520 560
wait 2
screenshot look.png
