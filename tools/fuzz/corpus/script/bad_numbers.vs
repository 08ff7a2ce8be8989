# a comment

frames 4294967297
wait 1e30
wait -1
tap 1
pref bool x 1
press 0/9/9
