#pragma once
// The eight reviewed portraits (tests/data/portrait/eight_portraits.png): script lines that
// dress a fresh stage, wearing items from every collection and bundle.

namespace vellory::test {

// Each portrait: the items it wears, one "wear KIND PICTURE [#colour]" line each.
inline constexpr const char* kReviewedPortraits[] = {
    // 1: sweet: heart glasses, hearts, star clip, bow, freckles, blush
    "wear bg bgdhearts #ffd6e7\nwear e_ye e_3\nwear iris ir1 #c0587e\nwear glasses glasses_hart #ff7aa8\n"
    "wear harts hart #ff5c8a\nwear hrclip hrstar #ffd34d\nwear BOW BOW #ff8fb1\nwear freckles freckles #b07a5a\n"
    "wear blush blush #f4a3a8\nwear t_clothes t_b #fff1f6\n",
    // 2: angel: wings, halo, long hair
    "wear bg bgzsky\nwear bh_air bh3 #f3d9a4\nwear b_ngs b_4 #f3d9a4\nwear ebrow eb2 #c9a56b\nwear WINGS WIangel\n"
    "wear Halo Halo #ffe680\nwear t_clothes t_c #ffffff\nwear l_p l_2 #e98a9a\n",
    // 3: devil: horns, eye patch, choker, night
    "wear bg bgpnight\nwear bh_air bh5 #3b2a4a\nwear b_ngs b_7 #3b2a4a\nwear hesidehorn hedevil #c2324b\n"
    "wear WINGS WIdevil #5a2233\nwear EPatch EPatch #222222\nwear chneckwear choker #1d1d1d\nwear t_clothes t_d #3a3a48\n"
    "wear iris ircat #d9453b\n",
    // 4: cat: ears, sticker, starry eyes
    "wear bg bgestars #e9e1ff\nwear eear eecat #7d5a48\nwear se se1\nwear Sticker Stheart #ff6b8b\n"
    "wear l_p l_pcat #e46b86\nwear t_clothes t_cat #f2c6a0\nwear bh_air bh2 #7d5a48\nwear b_ngs b_2 #7d5a48\n",
    // 5: music: headphones, hair strand, gum
    "wear bg bgcstripes #d7f3ef\nwear hdphones hdphones #47c6b5\nwear hwrstrand hwrstrand #35263f\nwear bubble bubble #ff9ec7\n"
    "wear bh_air bh8 #35263f\nwear b_ngs b_9 #35263f\nwear t_clothes t_e #2f3e58\nwear e_ye e_4\n",
    // 6: garden: hand with a heart, unicorn horn, flower, scarf
    "wear bg bgyleaves\nwear HANDS HAheart\nwear unicorn unicorn #fff0fa\nwear flower flower #ff8fb1\n"
    "wear chneckwear chsf #f0b35c\nwear bh_air bh9 #b5653f\nwear b_ngs b_3 #b5653f\nwear t_clothes t_f #f7e0b0\n",
    // 7: cyborg: the second picture from the body bundle, DVA stickers, piercings
    "wear bg bgxmag\nwear cyborg cyborg #c8d3e0\nwear Sticker StDVA #ff5fa2\nwear UEye UEye #9c7bd6\n"
    "wear nosepiercing nosering #d4d4d4\nwear lippiercing lipring #d4d4d4\nwear b_ngs b_91 #5c6b8a\n"
    "wear bh_air bh6 #5c6b8a\nwear t_clothes t_g #2b2d36\n",
    // 8: maid: headpiece, overalls, mole, bronzer, milk in hand (two pictures from the bundle)
    "wear bg bgrlace\nwear maid maid #ffffff\nwear overalls overalls #6d86c9\nwear mole mole\n"
    "wear bronzer bronzer #e9a07f\nwear HANDS HAmilk\nframes 6\nwear bh_air bh99 #d9b36c\nwear b_ngs b_92 #d9b36c\n"
    "wear l_p l_3 #d9737f\n",
};

}  // namespace vellory::test
