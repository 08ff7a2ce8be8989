# The default portrait after the first start, looking straight ahead.
pref int intro 1
frames 2
screenshot portrait.png
