// The wallet record as the platform's own formatter sees it. This file is compiled into a
// library named Assembly-CSharp, so the streams carry the library name the app's classes
// have on that platform and a formatter without a binder reads Vellory's files.
using System;
using System.Collections.Generic;

[Serializable]
public class GameData
{
    public string spentStars;
    public string lastDateTime;
    public Dictionary<string, string> rewardsLeft;
    public Dictionary<string, int[]> SpriteDimensions;

    public GameData(string encryptedStars, string day, Dictionary<string, string> rewards)
    {
        spentStars = encryptedStars;
        lastDateTime = day;
        rewardsLeft = rewards;
        SpriteDimensions = new Dictionary<string, int[]>();
    }
}
