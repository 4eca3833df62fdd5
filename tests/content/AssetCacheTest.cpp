// The asset cache on disk: what a damaged or foreign file does (one log line, the assets made again,
// the file replaced), two games storing at once, and the pictures and clips read back as they were made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "content/frontend/Art.h"
#include "content/services/AssetCache.h"
#include "content/services/ClipSynth.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using content::AssetCache;

class AssetCacheTest : public testing::Test {
  public:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("asset-cache-" + std::to_string(static_cast<long>(getpid())));
        fs::remove_all(dir_);
        AssetCache::SetDirectory(dir_.string());
    }
    void TearDown() override {
        AssetCache::SetDirectory({});
        content::art::ForgetCache();
        content::ClipSynth::ForgetCache();
        fs::remove_all(dir_);
    }
    static bool WriteTwo(const std::string& name, const std::string& stamp = AssetCache::Stamp()) {
        static const uint8_t a[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        static const uint8_t b[] = {42};
        return AssetCache::Write(name, {{"first", "meta one", a, sizeof a}, {"second", "", b, sizeof b}},
                                 stamp);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    fs::path dir_;
};

TEST_F(AssetCacheTest, EntriesComeBackAsWritten) {
    ASSERT_TRUE(WriteTwo("t.cache"));
    auto entries = AssetCache::Read("t.cache");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "first");
    EXPECT_EQ(entries[0].meta, "meta one");
    EXPECT_EQ(entries[0].data, std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(entries[1].key, "second");
    EXPECT_EQ(entries[1].data, std::vector<uint8_t>({42}));
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A picture is mostly flat colour: it is kept packed, a small part of its size, and comes back whole;
// a flipped byte inside the packed bytes is caught before they are unpacked.
TEST_F(AssetCacheTest, EntriesAreKeptPackedAndCheckedBeforeUnpacking) {
    std::vector<uint8_t> picture(1 << 20);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : i / 4096);
    ASSERT_TRUE(AssetCache::Write("p.cache", {{"picture", "", picture.data(), picture.size()}}));
    EXPECT_LT(fs::file_size(PathOf("p.cache")), picture.size() / 20);
    auto file = AssetCache::Open("p.cache");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->items().size(), 1u);
    EXPECT_TRUE(file->items()[0].packed);
    EXPECT_EQ(file->items()[0].size, picture.size());
    std::vector<uint8_t> back;
    ASSERT_TRUE(file->Load(0, back));
    EXPECT_EQ(back, picture);

    const AssetCache::File::Item item = file->items()[0];
    file.reset();
    std::string bytes = ReadFile("p.cache");
    bytes[static_cast<size_t>(item.offset + item.stored / 2)] ^= 0x01;
    WriteFile("p.cache", bytes);
    eng::LogCapture log;
    file = AssetCache::Open("p.cache");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Load(0, back));
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(log.Count("checksum mismatch in picture"), 1);
}

TEST_F(AssetCacheTest, EntriesWrittenFromSourcesAreBroughtInOneAtATime) {
    std::vector<uint8_t> a(1000, 7), b(3, 9);
    int held = 0, mostHeld = 0, lets = 0;
    auto source = [&](const char* key, const std::vector<uint8_t>& bytes, bool lost = false) {
        return AssetCache::EntrySource{key, "m", bytes.size(),
                                       [&, lost, data = bytes.data()]() -> const void* {
                                           if (lost) return nullptr;
                                           mostHeld = std::max(mostHeld, ++held);
                                           return data;
                                       },
                                       [&, lost] {
                                           if (!lost) --held;
                                           ++lets;
                                       }};
    };
    ASSERT_TRUE(AssetCache::WriteFrom("s.cache", {source("a", a), source("b", b)}));
    EXPECT_EQ(mostHeld, 1);
    EXPECT_EQ(lets, 2);  // each brought once: packed, digested and written in one go
    auto entries = AssetCache::Read("s.cache");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].data, a);
    EXPECT_EQ(entries[1].data, b);

    // A source that has lost its bytes fails the write, one line, and the old file stays whole.
    eng::LogCapture log;
    EXPECT_FALSE(AssetCache::WriteFrom("s.cache", {source("a", a), source("b", b, true)}));
    EXPECT_EQ(log.Count("lost the bytes of b"), 1);
    EXPECT_EQ(AssetCache::Read("s.cache").size(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AssetCacheTest, AMissingFileIsQuietAndNoDirectoryKeepsNothing) {
    eng::LogCapture log;
    EXPECT_TRUE(AssetCache::Read("none.cache").empty());
    EXPECT_TRUE(log.lines().empty());
    AssetCache::SetDirectory({});
    EXPECT_FALSE(WriteTwo("t.cache"));
    EXPECT_TRUE(AssetCache::Read("t.cache").empty());
}

// Every kind of bad file reads as nothing with one line naming the file and why; storing again
// replaces it with a good one.
TEST_F(AssetCacheTest, ADamagedOrForeignFileIsReportedOnceAndMadeAgain) {
    struct Case {
        const char* what;
        std::function<void(AssetCacheTest&)> spoil;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"truncated to half",
         [](AssetCacheTest& t) {
             std::string b = t.ReadFile("t.cache");
             t.WriteFile("t.cache", b.substr(0, b.size() / 2));
         },
         "truncated"},
        {"last byte cut",
         [](AssetCacheTest& t) {
             std::string b = t.ReadFile("t.cache");
             t.WriteFile("t.cache", b.substr(0, b.size() - 1));
         },
         "truncated"},
        {"a data byte flipped",
         [](AssetCacheTest& t) {
             std::string b = t.ReadFile("t.cache");
             b[b.size() - 17] ^= 0x10;  // the last byte of data, before the trailer
             t.WriteFile("t.cache", b);
         },
         "checksum"},
        {"empty", [](AssetCacheTest& t) { t.WriteFile("t.cache", ""); }, "not an asset cache"},
        {"some other file", [](AssetCacheTest& t) { t.WriteFile("t.cache", std::string(100, 'x')); },
         "not an asset cache"},
        {"made by another version", [](AssetCacheTest&) { ASSERT_TRUE(WriteTwo("t.cache", "0.0.9-old")); },
         "another build (0.0.9-old)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteTwo("t.cache"));
        c.spoil(*this);
        eng::LogCapture log;
        EXPECT_TRUE(AssetCache::Read("t.cache").empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(PathOf("t.cache")));
        EXPECT_TRUE(log.Contains(c.why)) << log.lines()[0];
        ASSERT_TRUE(WriteTwo("t.cache"));
        EXPECT_EQ(AssetCache::Read("t.cache").size(), 2u);
    }
}

TEST_F(AssetCacheTest, ADirectoryInThePlaceOfTheFileIsReportedAndLeftAlone) {
    fs::create_directories(dir_ / "t.cache" / "inside");
    eng::LogCapture log;
    EXPECT_TRUE(AssetCache::Read("t.cache").empty());
    EXPECT_FALSE(WriteTwo("t.cache"));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(fs::is_directory(dir_ / "t.cache" / "inside"));
}

// Two games starting at once each store their whole file; whichever lands last is read whole.
TEST_F(AssetCacheTest, WritersAtOnceNeverLeaveAMixedFile) {
    auto writer = [](uint8_t fill) {
        std::vector<uint8_t> big(200000, fill);
        for (int i = 0; i < 20; ++i)
            AssetCache::Write("race.cache", {{"big", std::to_string(fill), big.data(), big.size()}});
    };
    std::thread a(writer, uint8_t{1}), b(writer, uint8_t{2});
    eng::LogCapture log;
    for (int i = 0; i < 50; ++i) {
        auto entries = AssetCache::Read("race.cache");
        if (entries.empty()) continue;  // not written yet
        ASSERT_EQ(entries.size(), 1u);
        const uint8_t fill = entries[0].data[0];
        EXPECT_EQ(entries[0].meta, std::to_string(fill));
        EXPECT_EQ(std::count(entries[0].data.begin(), entries[0].data.end(), fill), 200000);
    }
    a.join();
    b.join();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AssetCacheTest, PicturesAndClipsAreReadBackInsteadOfMadeAgain) {
    content::art::ForgetCache();
    content::ClipSynth::ForgetCache();
    // Drawn with no cache to keep them: what the pictures must come back as.
    AssetCache::SetDirectory({});
    auto pixels = [](const eng::TexturePtr& t) {
        return t->EnsurePixels() ? t->pixels : std::vector<uint8_t>();
    };
    const std::vector<uint8_t> coin = pixels(content::art::CoinIcon());
    const std::vector<uint8_t> lock = pixels(content::art::LockIcon());
    ASSERT_FALSE(coin.empty());
    content::art::ForgetCache();
    AssetCache::SetDirectory(dir_.string());
    // A scene build only names its pictures: each is drawn when it is first asked for, then waits on
    // disk until it is asked for again, so a build that names a hundred never holds them all; the
    // waiting leaves no file behind. One named and never asked for is neither drawn nor stored.
    eng::TexturePtr coinDrawn = content::art::CoinIcon();
    EXPECT_TRUE(coinDrawn->pixels.empty());
    ASSERT_TRUE(coinDrawn->EnsurePixels());
    EXPECT_EQ(coinDrawn->pixels, coin);
    coinDrawn->ReleasePixels();
    ASSERT_TRUE(coinDrawn->EnsurePixels());
    EXPECT_EQ(coinDrawn->pixels, coin);
    coinDrawn->ReleasePixels();
    ASSERT_TRUE(content::art::LockIcon()->EnsurePixels());
    content::art::LockIcon()->ReleasePixels();
    content::art::StarIcon(eng::Color::White());
    // A clip is made when its samples are first asked for (a sound device's upload), its length
    // known before.
    eng::AudioClipPtr blastMade = content::ClipSynth::Get("blastSound");
    const double blastLength = blastMade->length();
    EXPECT_TRUE(blastMade->samples.empty());
    ASSERT_TRUE(blastMade->EnsureSamples());
    EXPECT_DOUBLE_EQ(blastMade->length(), blastLength);
    const std::vector<float> blast = blastMade->samples;
    EXPECT_FALSE(blast.empty());
    content::art::StoreCache();
    content::ClipSynth::StoreCache();
    EXPECT_TRUE(coinDrawn->pixels.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    content::art::ForgetCache();
    content::ClipSynth::ForgetCache();
    eng::LogCapture log;
    eng::TexturePtr coinAgain = content::art::CoinIcon();
    // The first picture asked for brought the whole index in; the pixels stay on disk until the
    // front end asks for them, and may go again once it has them.
    EXPECT_EQ(content::art::CacheSize(), 2u);
    EXPECT_TRUE(coinAgain->pixels.empty());
    ASSERT_TRUE(coinAgain->EnsurePixels());
    EXPECT_EQ(coinAgain->pixels, coin);
    coinAgain->ReleasePixels();
    EXPECT_TRUE(coinAgain->pixels.empty());
    ASSERT_TRUE(content::art::LockIcon()->EnsurePixels());
    EXPECT_EQ(content::art::LockIcon()->pixels, lock);
    ASSERT_TRUE(coinAgain->EnsurePixels());
    EXPECT_EQ(coinAgain->pixels, coin);
    // A clip too, with its length known before its samples are read.
    eng::AudioClipPtr blastAgain = content::ClipSynth::Get("blastSound");
    EXPECT_TRUE(blastAgain->samples.empty());
    EXPECT_DOUBLE_EQ(blastAgain->length(),
                     static_cast<double>(blast.size()) / content::ClipSynth::SampleRate);
    ASSERT_TRUE(blastAgain->EnsureSamples());
    EXPECT_EQ(blastAgain->samples, blast);
    EXPECT_TRUE(log.lines().empty());

    // A picture drawn since brings the stored ones along into the new file, and is itself left on
    // disk once written.
    eng::TexturePtr playIcon = content::art::PlayIcon();
    ASSERT_TRUE(playIcon->EnsurePixels());
    const std::vector<uint8_t> play = playIcon->pixels;
    playIcon->ReleasePixels();
    content::art::StoreCache();
    EXPECT_TRUE(playIcon->pixels.empty());
    ASSERT_TRUE(playIcon->EnsurePixels());
    EXPECT_EQ(playIcon->pixels, play);
    content::art::ForgetCache();
    for (auto [picture, pixels] : {std::pair{content::art::CoinIcon(), &coin},
                                   {content::art::LockIcon(), &lock},
                                   {content::art::PlayIcon(), &play}}) {
        ASSERT_TRUE(picture->EnsurePixels());
        EXPECT_EQ(picture->pixels, *pixels);
    }

    // A picture whose bytes are damaged on disk: one line, drawn again as it was when it is needed.
    {
        auto file = AssetCache::Open("art.cache");
        ASSERT_TRUE(file);
        auto coinItem = std::find_if(file->items().begin(), file->items().end(),
                                     [](const AssetCache::File::Item& i) { return i.key == "coin"; });
        ASSERT_NE(coinItem, file->items().end());
        std::string bytes = ReadFile("art.cache");
        bytes[static_cast<size_t>(coinItem->offset + coinItem->stored / 2)] ^= 0x40;
        WriteFile("art.cache", bytes);
    }
    content::art::ForgetCache();
    eng::TexturePtr damagedCoin = content::art::CoinIcon();
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(damagedCoin->EnsurePixels());
    EXPECT_EQ(damagedCoin->pixels, coin);
    EXPECT_EQ(log.Count("checksum mismatch in coin"), 1);
    log.Clear();

    // A damaged clip file: one line, the clip made again as it was.
    content::ClipSynth::ForgetCache();
    WriteFile("clips.cache", ReadFile("clips.cache").substr(0, 100));
    ASSERT_TRUE(content::ClipSynth::Get("blastSound")->EnsureSamples());
    EXPECT_EQ(content::ClipSynth::Get("blastSound")->samples, blast);
    EXPECT_EQ(log.Count("clips.cache"), 1);
}

}  // namespace

// On a disk short of room the saved progress comes first: the pictures waiting in the draft come
// back into memory as they were (the draft and its space go), later ones stay in memory, and neither
// the picture file nor a clip file is written.
TEST_F(AssetCacheTest, ADiskShortOfRoomGetsTheDraftsSpaceBackAndNoFile) {
    content::art::ForgetCache();
    content::ClipSynth::ForgetCache();
    AssetCache::SetDirectory({});
    auto pixels = [](const eng::TexturePtr& t) {
        return t->EnsurePixels() ? t->pixels : std::vector<uint8_t>();
    };
    const std::vector<uint8_t> coin = pixels(content::art::CoinIcon());
    const std::vector<uint8_t> lock = pixels(content::art::LockIcon());
    content::art::ForgetCache();
    AssetCache::SetDirectory(dir_.string());

    eng::TexturePtr coinDrawn = content::art::CoinIcon();
    ASSERT_TRUE(coinDrawn->EnsurePixels());
    coinDrawn->ReleasePixels();
    EXPECT_TRUE(coinDrawn->pixels.empty()) << "waits in the draft";
    EXPECT_TRUE(AssetCache::HasRoomFor(1));
    // The margin above what is free: as if the disk had filled since.
    AssetCache::SetFreeSpaceMarginForTests(uint64_t{1} << 62);
    EXPECT_FALSE(AssetCache::HasRoomFor(1));
    eng::LogCapture log;
    eng::TexturePtr lockDrawn = content::art::LockIcon();
    EXPECT_EQ(pixels(lockDrawn), lock);
    EXPECT_EQ(coinDrawn->pixels, coin);
    EXPECT_FALSE(coinDrawn->fetch) << "still reads from the draft";
    content::art::StoreCache();
    content::ClipSynth::Get("blastSound")->EnsureSamples();
    content::ClipSynth::StoreCache();
    AssetCache::SetFreeSpaceMarginForTests(std::nullopt);
    EXPECT_FALSE(fs::exists(PathOf("art.cache")));
    EXPECT_FALSE(fs::exists(PathOf("clips.cache")));
    for (const auto& e : fs::directory_iterator(dir_)) ADD_FAILURE() << "left behind: " << e.path();
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[0].find("nearly full"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("kept free for the saved progress"), std::string::npos) << log.lines()[1];
}
