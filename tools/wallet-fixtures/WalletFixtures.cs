// Writes the wallet fixtures and cipher vectors that Vellory's tests compare against, using
// the platform's own binary formatter and key derivation. Run through generate.sh.
//
//   mono WalletFixtures.exe generate OUTDIR   writes the fixtures and cipher_vectors.txt
//   mono WalletFixtures.exe dump FILE...      reads wallets and prints their members
//
// The pass phrases and vector below are test values for the fixtures only.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Security.Cryptography;
using System.Text;

public static class WalletFixtures
{
    const string StarPassword = "Test*Star1";
    const string DatePassword = "Test#Date2";
    const string RewardsPassword = "Test%Rwd03";
    const string InitVector = "TestVector012345";

    static string Encrypt(string plainText, string passPhrase, string initVector)
    {
        byte[] iv = Encoding.UTF8.GetBytes(initVector);
        byte[] plain = Encoding.UTF8.GetBytes(plainText);
        byte[] key = new PasswordDeriveBytes(passPhrase, null).GetBytes(32);
        using (var aes = new RijndaelManaged())
        {
            aes.Mode = CipherMode.CBC;
            aes.Padding = PaddingMode.PKCS7;
            using (var encryptor = aes.CreateEncryptor(key, iv))
            using (var memory = new MemoryStream())
            {
                using (var crypto = new CryptoStream(memory, encryptor, CryptoStreamMode.Write))
                {
                    crypto.Write(plain, 0, plain.Length);
                    crypto.FlushFinalBlock();
                }
                return Convert.ToBase64String(memory.ToArray());
            }
        }
    }

    static string Decrypt(string cipherText, string passPhrase)
    {
        byte[] iv = Encoding.UTF8.GetBytes(InitVector);
        byte[] cipher = Convert.FromBase64String(cipherText);
        byte[] key = new PasswordDeriveBytes(passPhrase, null).GetBytes(32);
        using (var aes = new RijndaelManaged())
        {
            aes.Mode = CipherMode.CBC;
            aes.Padding = PaddingMode.PKCS7;
            using (var decryptor = aes.CreateDecryptor(key, iv))
            using (var memory = new MemoryStream(cipher))
            using (var crypto = new CryptoStream(memory, decryptor, CryptoStreamMode.Read))
            using (var reader = new StreamReader(crypto, Encoding.UTF8))
            {
                return reader.ReadToEnd();
            }
        }
    }

    // Hexadecimal digits; "-" for no bytes, so that every field has a word.
    static string Hex(byte[] bytes)
    {
        if (bytes.Length == 0) return "-";
        var text = new StringBuilder(bytes.Length * 2);
        foreach (byte b in bytes) text.Append(b.ToString("x2"));
        return text.ToString();
    }

    static string Hex(string text) { return Hex(Encoding.UTF8.GetBytes(text)); }

    static GameData Record(string stars, string day, string ad, string quest)
    {
        var rewards = new Dictionary<string, string>();
        rewards.Add("ad", Encrypt(ad, RewardsPassword, InitVector));
        rewards.Add("quest", Encrypt(quest, RewardsPassword, InitVector));
        return new GameData(Encrypt(stars, StarPassword, InitVector),
                            Encrypt(day, DatePassword, InitVector), rewards);
    }

    // Keys are added in ordinal order, the order Vellory's writer uses, so that the bytes
    // of both writers can be compared.
    static GameData Sprites()
    {
        GameData data = Record("1250", "03/05/2024", "7", "0");
        data.SpriteDimensions.Add("bangs_12", new int[] { 512, 256 });
        data.SpriteDimensions.Add("body_0", new int[] { 1024, 2048 });
        data.SpriteDimensions.Add("clothes_" + new string('\u00fc', 70), new int[] { 1080, 1920 });
        data.SpriteDimensions.Add("iris_3", new int[] { 128, 128 });
        data.SpriteDimensions.Add("misc_44", new int[] { -1, int.MaxValue });
        return data;
    }

    // Null and empty members, as a record built by other code can hold them.
    static GameData Nulls()
    {
        var data = new GameData(null, "", null);
        data.SpriteDimensions = null;
        return data;
    }

    // One string object in two members and one array in two entries: the formatter writes
    // the second use as a reference.
    static GameData Shared()
    {
        string stars = Encrypt("42", StarPassword, InitVector);
        GameData data = Record("42", "01/31/2025", "20", "1");
        data.spentStars = stars;
        data.lastDateTime = stars;
        int[] size = new int[] { 64, 32 };
        data.SpriteDimensions.Add("a", size);
        data.SpriteDimensions.Add("b", size);
        return data;
    }

    // An empty counter map and enough picture sizes to grow the dictionary several times.
    static GameData Many()
    {
        GameData data = Record("99", "07/04/2024", "20", "1");
        data.rewardsLeft = new Dictionary<string, string>();
        for (int i = 0; i < 200; i++)
            data.SpriteDimensions.Add("item_" + i.ToString("D3"), new int[] { i, 2 * i });
        return data;
    }

    static void Write(GameData data, string path, FileMode mode)
    {
        using (var file = new FileStream(path, mode, FileAccess.Write))
        {
            new BinaryFormatter().Serialize(file, data);
        }
        GameData back = Read(path);
        if (Describe(back) != Describe(data))
            throw new Exception("fixture does not read back: " + path);
    }

    static GameData Read(string path)
    {
        using (var file = new FileStream(path, FileMode.Open, FileAccess.Read))
        {
            return (GameData)new BinaryFormatter().Deserialize(file);
        }
    }

    static string Describe(GameData data)
    {
        var text = new StringBuilder();
        text.Append("spentStars=").Append(data.spentStars ?? "<null>").Append('\n');
        text.Append("lastDateTime=").Append(data.lastDateTime ?? "<null>").Append('\n');
        if (data.rewardsLeft == null)
        {
            text.Append("rewardsLeft=<null>\n");
        }
        else
        {
            foreach (var pair in data.rewardsLeft)
                text.Append("rewardsLeft[").Append(pair.Key).Append("]=").Append(pair.Value).Append('\n');
        }
        if (data.SpriteDimensions == null)
        {
            text.Append("SpriteDimensions=<null>\n");
        }
        else
        {
            foreach (var pair in data.SpriteDimensions)
                text.Append("SpriteDimensions[").Append(pair.Key).Append("]=")
                    .Append(string.Join(",", pair.Value)).Append('\n');
        }
        return text.ToString();
    }

    static void WriteCipherVectors(string path)
    {
        string[][] cases = {
            new[] { "0", StarPassword },
            new[] { "4294967295", StarPassword },
            new[] { "12/24/2023", DatePassword },
            new[] { "20", RewardsPassword },
            new[] { "1", RewardsPassword },
            new[] { "", StarPassword },
            new[] { "sixteen bytes!!!", StarPassword },
            new[] { "\u00fcn\u00efc\u00f8d\u00e9 \u2606 text that spans several blocks", DatePassword },
            new[] { "7", "p\u00e4ssw\u00f6rd\u2713" },
            new[] { "7", new string('x', 100) },
        };
        int[] keyLengths = { 1, 16, 20, 21, 32, 40, 64, 220, 2020 };
        using (var output = new StreamWriter(path, false, new UTF8Encoding(false)))
        {
            output.NewLine = "\n";
            output.WriteLine("# Written by tools/wallet-fixtures with the platform's key derivation and AES.");
            output.WriteLine("# key PASS_HEX LENGTH KEY_HEX: PasswordDeriveBytes(pass, no salt, SHA-1, 100).GetBytes(LENGTH)");
            output.WriteLine("# cipher PASS_HEX IV PLAIN_HEX BASE64: AES-256-CBC, PKCS#7, key = the first 32 derived bytes; \"-\" is no bytes");
            foreach (string pass in new[] { StarPassword, "p\u00e4ssw\u00f6rd\u2713", "a" })
                foreach (int length in keyLengths)
                    output.WriteLine("key {0} {1} {2}", Hex(pass), length,
                                     Hex(new PasswordDeriveBytes(pass, null).GetBytes(length)));
            foreach (string[] c in cases)
                output.WriteLine("cipher {0} {1} {2} {3}", Hex(c[1]), InitVector, Hex(c[0]),
                                 Encrypt(c[0], c[1], InitVector));
            output.WriteLine("cipher {0} {1} {2} {3}", Hex(StarPassword), "0123456789abcdef", Hex("0"),
                             Encrypt("0", StarPassword, "0123456789abcdef"));
        }
    }

    static void Generate(string dir)
    {
        Directory.CreateDirectory(dir);
        Write(Record("0", "12/24/2023", "20", "1"), Path.Combine(dir, "default.dat"), FileMode.Create);
        Write(Sprites(), Path.Combine(dir, "sprites.dat"), FileMode.Create);
        Write(Nulls(), Path.Combine(dir, "nulls.dat"), FileMode.Create);
        Write(Shared(), Path.Combine(dir, "shared.dat"), FileMode.Create);
        Write(Many(), Path.Combine(dir, "many.dat"), FileMode.Create);
        // A short record written over a longer file without shortening it keeps the old tail.
        string tail = Path.Combine(dir, "tail.dat");
        Write(Sprites(), tail, FileMode.Create);
        Write(Record("5", "12/25/2023", "19", "0"), tail, FileMode.OpenOrCreate);
        WriteCipherVectors(Path.Combine(dir, "cipher_vectors.txt"));
    }

    public static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "generate")
        {
            Generate(args[1]);
            return 0;
        }
        if (args.Length >= 2 && args[0] == "dump")
        {
            for (int i = 1; i < args.Length; i++)
            {
                GameData data = Read(args[i]);
                Console.Write("== " + args[i] + "\n" + Describe(data));
                try
                {
                    Console.WriteLine("stars (test pass phrase)=" + Decrypt(data.spentStars, StarPassword));
                }
                catch (Exception)
                {
                    Console.WriteLine("stars (test pass phrase)=<does not decipher>");
                }
            }
            return 0;
        }
        Console.Error.WriteLine("usage: WalletFixtures.exe generate OUTDIR | dump FILE...");
        return 2;
    }
}
