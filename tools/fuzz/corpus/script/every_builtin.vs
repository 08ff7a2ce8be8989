frames 2
tap 540 960
doubletap 100 200
drag 10 20 300 400 0.5
wait 1.5
pref int motion 1
pref float volume 0.25
pref string name "Ada Lovelace"
screenshot /tmp/x.png
dump /tmp/d.json
