// End-to-end runs of the real viewer on a good album and on albums it must
// refuse: progress, layout, the first painted book, passwords and languages.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ViewerHarness.h"
#include "archive/AlbumProfile.h"
#include "archive/VersionResource.h"

namespace pagora {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Message texts compared exactly with what the viewer reports; each has an English counterpart for
// runs that ask for English.
constexpr const char* kWrongPassword = "密码输入有误，请重新输入！";
constexpr const char* kWrongPasswordEnglish =
    "The password you typed is incorrect.Please retype your password.";
constexpr const char* kDamaged = "像册文件可能已经被损坏，不能打开！";
constexpr const char* kDamagedEnglish = "The file may have already been damage！";
// The password written into secret.kfa's profile; the wrong-password test relies on case and
// trailing spaces mattering.
constexpr const char* kPassword = "Abc1";

class StartUpTest : public ViewerTest {
  protected:
    // Builds the shared albums once per suite. Besides the base album, secret.kfa has the same
    // members but a password in its profile. Holiday.run is made by the KFA_PATH tool, bundling
    // book.kfa with the viewer binary.
    static void SetUpTestSuite() {
        MakeBaseAlbum();
        ProfileMember profile = ReadProfile(Find("profile.dat"));
        profile.Profile.Password = kPassword;
        WriteAlbum(Path("secret.kfa"), With(*base_, "profile.dat", WriteProfile(profile)));
        const ProcessResult made = RunProgram({KFA_PATH, "bundle", Path("book.kfa"), "-o",
                                               Path("Holiday.run"), "--viewer", PAGORA_PATH});
        // The bundled tests all need Holiday.run, so a failed bundle stops the suite setup with
        // the tool's error output.
        ASSERT_EQ(made.Status, 0) << made.Err;
    }
    static void TearDownTestSuite() { DropBaseAlbum(); }

    static void ExpectProgressSequence(const ViewerRun& run) {
        std::vector<int> percents;
        std::vector<double> times;
        // Each progress value holds a percent and a time in milliseconds; fields that fail to
        // parse stay -1, so a malformed line breaks the expected sequence.
        for (const std::string& value : run.Values("progress")) {
            std::istringstream words(value);
            int percent = -1;
            double ms = -1;
            words >> percent >> ms;
            percents.push_back(percent);
            times.push_back(ms);
        }
        // The splash must pass through exactly these steps in this order, and its times must never
        // go backwards.
        EXPECT_EQ(percents, (std::vector<int>{0, 2, 20, 40, 60, 75, 90, 100})) << run.Log();
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << run.Log();
        // Painting comes after the splash has reached 100.
        auto index = [&](const std::string& start) {
            // rfind(start, 0) == 0 is a prefix test; when no line matches, the result is the line
            // count.
            return std::find_if(run.Lines.begin(), run.Lines.end(),
                                [&](const std::string& l) { return l.rfind(start, 0) == 0; }) -
                   run.Lines.begin();
        };
        EXPECT_LT(index("progress 100"), index("painted")) << run.Log();
    }

    // The first painted book: the tiled background everywhere but on the
    // closed book, the cover on the right page, bevelled.
    static void ExpectBookPixels(const ViewerRun& run, const std::map<std::string, int>& layout) {
        const QImage& shot = run.Snapshot;
        ASSERT_FALSE(shot.isNull()) << "no snapshot";
        // The geometry comes from the run's own layout line, so the pixel checks follow whatever
        // sizes the viewer reported.
        const int PW = layout.at("PageWidth"), PH = layout.at("PageHeight");
        const int X = layout.at("RightPageX"), Y = layout.at("PageY");
        const int S = layout.at("RightStack"), D = layout.at("ShadeDepth");

        // Around the closed book (its stack reaches right and down).
        const QRect book(QPoint(X - 2, Y - 3), QPoint(X + PW + S + 24, Y + PH + S + 24));
        const QImage tile = TilePicture();
        const int tw = tile.width(), th = tile.height();
        int misplaced = 0, unlike = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                if (book.contains(x, y))
                    continue;
                // Each background pixel must equal exactly the pixel at the same place in the
                // first tile period, and must be within 16 of the album's tile picture.
                if (shot.pixel(x, y) != shot.pixel(x % tw, y % th))
                    ++misplaced;
                if (!Near(shot.pixel(x, y), tile.pixel(x % tw, y % th), 16))
                    ++unlike;
            }
        EXPECT_EQ(misplaced, 0) << "background pixels that break the tile's period";
        EXPECT_EQ(unlike, 0) << "background pixels unlike the album's tile";
        // Column X - 3 lies just left of the skipped box, so every row there, including rows
        // beside the book, must be pure background.
        for (int y = 0; y < shot.height(); ++y)
            ASSERT_EQ(shot.pixel(X - 3, y), shot.pixel((X - 3) % tw, y % th)) << "row " << y;

        // Inside the bevel and right of the hinge groove: the cover picture.
        const QImage cover =
            CoverPicture().scaled(PW, PH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The first sixteenth of the page width is skipped because the hinge groove changes the
        // cover there.
        const int clearOfGroove = PW / 16;
        int differing = 0, compared = 0;
        // Sampling every third pixel keeps the loop short. At 1024x768 (PW 493, PH 608, D 5) about
        // 200 rows by 153 columns are compared, far above the 1000 required below.
        for (int y = D; y < PH - D; y += 3)
            for (int x = clearOfGroove; x < PW - D; x += 3) {
                ++compared;
                if (!Near(shot.pixel(X + x, Y + y), cover.pixel(x, y), 16))
                    ++differing;
            }
        EXPECT_GT(compared, 1000);
        EXPECT_EQ(differing, 0) << "of " << compared << " cover pixels";

        // The bevel: top and left rings lighter, bottom and right rings darker.
        for (int j = 0; j < D; ++j) {
            const int mx = PW / 2, my = PH / 2;
            EXPECT_GT(Brightness(shot.pixel(X + mx, Y + j)), Brightness(cover.pixel(mx, j)) + 40)
                << "top ring " << j;
            EXPECT_GT(Brightness(shot.pixel(X + j, Y + my)), Brightness(cover.pixel(j, my)) + 40)
                << "left ring " << j;
            EXPECT_LT(Brightness(shot.pixel(X + mx, Y + PH - 1 - j)),
                      Brightness(cover.pixel(mx, PH - 1 - j)) - 40)
                << "bottom ring " << j;
            EXPECT_LT(Brightness(shot.pixel(X + PW - 1 - j, Y + my)),
                      Brightness(cover.pixel(PW - 1 - j, my)) - 40)
                << "right ring " << j;
        }
    }
};

TEST_F(StartUpTest, OpensTheBookAt1024x768) {
    const ViewerRun run = Open(Path("book.kfa"), {.Snapshot = true});
    ExpectBookAndEscape(run);
    EXPECT_EQ(run.Values("open-dialog"), std::vector<std::string>{"相册文件|*.kfa"});
    EXPECT_EQ(run.Values("title"), std::vector<std::string>{"相册观赏-book"});
    ExpectProgressSequence(run);
    ASSERT_EQ(run.Values("layout").size(), 1u) << run.Log();
    const auto layout = ParseLayout(run.Values("layout")[0]);
    // RightPageX 512 is LeftPageX 19 plus PageWidth 493, so the two pages meet without a gap, 80
    // pixels below the top.
    const std::map<std::string, int> expected = {
        {"PageWidth", 493},  {"PageHeight", 608}, {"PageY", 80},     {"LeftPageX", 19},
        {"RightPageX", 512}, {"RightStack", 16},  {"ShadeDepth", 5}, {"PicWidth", 451},
        {"PicHeight", 579},  {"LabelTop", 726}};
    EXPECT_EQ(layout, expected);
    ExpectBookPixels(run, layout);
    ExpectNoWorkFolderLeft(run);
}

TEST_F(StartUpTest, OpensTheBookAt1920x1080) {
    const ViewerRun run = Open(Path("book.kfa"), {.Width = 1920, .Height = 1080, .Snapshot = true});
    ExpectBookAndEscape(run);
    ExpectProgressSequence(run);
    ASSERT_EQ(run.Values("layout").size(), 1u) << run.Log();
    const auto layout = ParseLayout(run.Values("layout")[0]);
    // 922.5 rounds to even; s = 1.35, so the stack's 13.5 does too.
    const std::map<std::string, int> expected = {
        {"PageWidth", 922},  {"PageHeight", 855}, {"PageY", 112},    {"LeftPageX", 38},
        {"RightPageX", 960}, {"RightStack", 14},  {"ShadeDepth", 4}, {"PicWidth", 845},
        {"PicHeight", 814},  {"LabelTop", 1020}};
    EXPECT_EQ(layout, expected);
    // The snapshot must have the requested window size before the pixel checks index into it.
    ASSERT_EQ(run.Snapshot.size(), QSize(1920, 1080));
    ExpectBookPixels(run, layout);
}

TEST_F(StartUpTest, MakerBesideTheViewerMustBeVersion146) {
    const std::string album = Path("book.kfa");
    // Each case gets its own folder with a copy of the viewer and, when one is given, a maker
    // executable beside it, so the cases do not see each other's maker.
    auto viewerWith = [](const std::string& folder, const Bytes* maker) {
        fs::create_directories(folder);
        const std::string viewer = folder + "/pagora";
        fs::copy_file(PAGORA_PATH, viewer, fs::copy_options::overwrite_existing);
        if (maker != nullptr)
            test::WriteFile(folder + "/Quillsmith.exe", *maker);
        return viewer;
    };
    const test::TempDir folders;

    for (const auto& [minor, name] : {std::pair{45, "1.45"}, std::pair{460, "1.460"}}) {
        const Bytes maker = MakeVersionedExecutable(1, minor);
        const ViewerRun wrong =
            Start({.Program = viewerWith(folders.File(name), &maker), .Arguments = {album}});
        // Both 1.45 and 1.460 are refused with the same message.
        ExpectRefused(wrong, "The application is error!");
    }

    // Not an executable at all: the version text is "0.00".
    const Bytes junk = test::TextBytes("MZ but nothing more");
    ExpectRefused(Start({.Program = viewerWith(folders.File("junk"), &junk), .Arguments = {album}}),
                  "The application is error!");

    // Only the first argument names the album.
    const Bytes maker = MakeVersionedExecutable(1, 46);
    // The second argument names an album that does not exist, yet the book opens from the first
    // and no dialog appears.
    const ViewerRun right = Start({.Program = viewerWith(folders.File("right"), &maker),
                                   .Arguments = {album, Path("no-such-album.kfa")}});
    ExpectBookAndEscape(right);
    EXPECT_FALSE(right.Has("open-dialog"));
    EXPECT_EQ(right.Values("title"), std::vector<std::string>{"相册观赏-book"});
}

// On a desktop no maker sits beside the viewer: the album named is opened as
// kfa view opens it, self-contained ones included.
TEST_F(StartUpTest, AnAlbumNamedWithoutTheMakerOpens) {
    // Without a maker beside it, the viewer opens a plain album and a bundled executable alike,
    // each titled from its file name.
    for (const auto& [album, title] : {std::pair{Path("book.kfa"), "相册观赏-book"},
                                       std::pair{Path("Holiday.run"), "相册观赏-Holiday"}}) {
        const ViewerRun run = Start({.Arguments = {album}});
        ExpectBookAndEscape(run);
        EXPECT_FALSE(run.Has("open-dialog")) << run.Log();
        EXPECT_EQ(run.Values("title"), std::vector<std::string>{title});
    }
    // An English desktop gets English texts without a variable of Pagora's.
    const ViewerRun english =
        Start({.Arguments = {Path("book.kfa")}, .Environment = {"LANG=en_GB.UTF-8"}});
    ExpectBookAndEscape(english);
    EXPECT_EQ(english.Values("title"), std::vector<std::string>{"Pagora-book"});
}

TEST_F(StartUpTest, ANamedAlbumThatCannotBeShownGetsTheViewersMessage) {
    // A named album missing its profile gets the same damaged message as one chosen in the dialog.
    const std::string damaged = Variant("damaged.kfa", Without(*base_, "profile.dat"));
    ExpectRefused(Start({.Arguments = {damaged}}), kDamaged);
    const std::string noise = Path("noise.kfa");
    WriteFile(noise, NoiseBytes(20000));
    for (const std::string& album : {noise, Path("absent.kfa")}) {
        // Noise and a missing file each end with status 1 and one message that contains the
        // album's path.
        const ViewerRun run = Start({.Arguments = {album}});
        ExpectCleanEnd(run);
        EXPECT_EQ(run.Process.Status, 1) << run.Log();
        ASSERT_EQ(run.Values("message").size(), 1u) << run.Log();
        EXPECT_NE(run.Values("message")[0].find(album), std::string::npos) << run.Log();
        EXPECT_FALSE(run.ShowedBook()) << run.Log();
    }
}

// A terminal may have no display at all.
TEST_F(StartUpTest, HelpAndVersionNeedNoDisplay) {
    // Copies this process's environment without the variables that point Qt at a display, so help
    // and version must be printed with none available.
    std::vector<std::string> environment;
    for (const std::string& variable : CurrentEnvironment())
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(variable);
    const ProcessResult help = RunProgram({PAGORA_PATH, "--help"}, environment, kRunTimeoutSeconds);
    EXPECT_EQ(help.Status, 0) << help.Err;
    // rfind(text, 0) == 0 asserts that the output begins with the text.
    EXPECT_EQ(help.Out.rfind("Usage: pagora [ALBUM]\n", 0), 0u) << help.Out;
    EXPECT_NE(help.Out.find("LC_MESSAGES"), std::string::npos) << help.Out;
    const ProcessResult version =
        RunProgram({PAGORA_PATH, "--version"}, environment, kRunTimeoutSeconds);
    EXPECT_EQ(version.Status, 0) << version.Err;
    EXPECT_EQ(version.Out.rfind("pagora (Pagora) ", 0), 0u) << version.Out;
    // Neither run may write anything to standard error.
    EXPECT_EQ(help.Err + version.Err, "");
}

TEST_F(StartUpTest, CancelledDialogEndsQuietly) {
    // Each of the two answers, one that names no file and one that is empty, counts as cancelling
    // and ends with status 0, no message, no title and no book.
    for (const char* answer : {"open:", ""}) {
        const ViewerRun run = Start({.Answers = {answer}});
        ExpectCleanEnd(run);
        EXPECT_EQ(run.Process.Status, 0) << run.Log();
        EXPECT_TRUE(run.Has("open-dialog")) << run.Log();
        EXPECT_TRUE(run.Values("message").empty()) << run.Log();
        EXPECT_FALSE(run.Has("title")) << run.Log();
        EXPECT_FALSE(run.ShowedBook()) << run.Log();
    }
}

TEST_F(StartUpTest, AlbumWithoutAWholeProfileIsDamaged) {
    const Bytes& profile = Find("profile.dat");
    // Cutting the profile to 171 bytes needs it to be at least 172 long. The cut, empty and
    // missing profiles are each refused as damaged in both languages.
    ASSERT_GE(profile.size(), 172u);
    const std::string missing = Variant("no-profile.kfa", Without(*base_, "profile.dat"));
    const std::string shorter =
        Variant("short-profile.kfa",
                With(*base_, "profile.dat", Bytes(profile.begin(), profile.begin() + 171)));
    const std::string empty = Variant("empty-profile.kfa", With(*base_, "profile.dat", {}));
    for (const std::string& album : {missing, shorter, empty}) {
        ExpectRefused(Open(album), kDamaged);
        ExpectRefused(Open(album, {.English = true}), kDamagedEnglish);
    }
}

TEST_F(StartUpTest, AlbumThatCannotBeReadIsNamedInTheMessage) {
    const std::string noise = Path("noise.kfa");
    test::WriteFile(noise, test::NoiseBytes(20000));
    const std::string cut = Path("cut.kfa");
    const Bytes whole = test::ReadFile(Path("book.kfa"));
    test::WriteFile(cut, Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    // A missing file, noise, an album cut in half and a folder each end non-zero with one message
    // containing the path and no book shown.
    for (const std::string& album : {Path("absent.kfa"), noise, cut, dir_->Path()}) {
        const ViewerRun run = Open(album);
        ExpectCleanEnd(run);
        EXPECT_NE(run.Process.Status, 0) << run.Log();
        ASSERT_EQ(run.Values("message").size(), 1u) << run.Log();
        EXPECT_NE(run.Values("message")[0].find(album), std::string::npos) << run.Log();
        EXPECT_FALSE(run.ShowedBook()) << run.Log();
    }
}

TEST_F(StartUpTest, MissingOrUndecodableBookPictureEndsWithTheDecodersMessage) {
    const Bytes garbage = test::NoiseBytes(3000, 7);
    // cutCover keeps only the first 40 bytes of the real cover, so it starts like the real file
    // but ends far too soon.
    Bytes cutCover = Find("Cover.jpg");
    cutCover.resize(40);
    const struct {
        const char* Name;
        Album Variant;
    } cases[] = {
        {"Cover.jpg", Without(*base_, "Cover.jpg")},
        {"Cover.jpg", With(*base_, "Cover.jpg", garbage)},
        {"Cover.jpg", With(*base_, "Cover.jpg", cutCover)},
        {"LeftPage.jpg", With(*base_, "LeftPage.jpg", garbage)},
        {"CoverBack.jpg", Without(*base_, "CoverBack.jpg")},
        {"RightPage.jpg", With(*base_, "RightPage.jpg", garbage)},
        {"back.jpg", Without(*base_, "back.jpg")},
        {"back.jpg", With(*base_, "back.jpg", garbage)},
    };
    int k = 0;
    for (const auto& c : cases) {
        // Each case writes its own numbered album, so no case reuses another's file.
        const ViewerRun run = Open(Variant("pictures" + std::to_string(++k) + ".kfa", c.Variant));
        SCOPED_TRACE(c.Name + std::string(" case ") + std::to_string(k));
        ExpectCleanEnd(run);
        EXPECT_NE(run.Process.Status, 0) << run.Log();
        const auto messages = run.Values("message");
        ASSERT_EQ(messages.size(), 1u) << run.Log();
        // The one message must name the picture that failed; nothing is painted and no work folder
        // is left behind.
        EXPECT_NE(messages[0].find(c.Name), std::string::npos) << run.Log();
        EXPECT_FALSE(run.Has("painted")) << run.Log();
        ExpectNoWorkFolderLeft(run);
    }
}

TEST_F(StartUpTest, RightPasswordOpensTheBook) {
    const ViewerRun run =
        Open(Path("secret.kfa"), {.Answers = {std::string("password:") + kPassword}});
    // The prompt is reported as its caption, label and two button texts joined by a bar.
    EXPECT_EQ(run.Values("password-prompt"),
              std::vector<std::string>{"相册登陆|密码：|确定(&O)|取消(&C)"});
    ExpectBookAndEscape(run);
    // After a right first answer no wrong entry is kept in the field.
    EXPECT_FALSE(run.Has("password-kept"));

    // No password in the profile: no prompt.
    EXPECT_FALSE(Open(Path("book.kfa")).Has("password-prompt"));
}

TEST_F(StartUpTest, WrongPasswordsAreRefusedAndKeptUntilTheRightOne) {
    const ViewerRun run =
        Open(Path("secret.kfa"), {.Answers = {"password:abc1", "password:Abc1 ", "password:ABC1",
                                              std::string("password:") + kPassword}});
    // Each wrong answer differs from Abc1 only in case or a trailing space, so the comparison is
    // exact. Each gets the message, and the field keeps the typed text with focus: "Abc1 " plus "
    // focused" gives two spaces.
    EXPECT_EQ(run.Values("message"), std::vector<std::string>(3, kWrongPassword)) << run.Log();
    EXPECT_EQ(run.Values("password-kept"),
              (std::vector<std::string>{"abc1 focused", "Abc1  focused", "ABC1 focused"}))
        << run.Log();
    // One prompt serves all four answers, so it is reported once.
    EXPECT_EQ(run.Values("password-prompt").size(), 1u);
    ExpectCleanEnd(run);
    EXPECT_EQ(run.Process.Status, 0) << run.Log();
    EXPECT_TRUE(run.Has("painted")) << run.Log();
}

TEST_F(StartUpTest, CancelledOrClosedPromptEndsTheProgram) {
    // Cancelling and closing the prompt both end the run after the single wrong-password message.
    for (const char* answer : {"password:<cancel>", "password:<close>"}) {
        SCOPED_TRACE(answer);
        const ViewerRun run = Open(Path("secret.kfa"), {.Answers = {"password:wrong", answer}});
        ExpectCleanEnd(run);
        EXPECT_TRUE(run.Has("password-prompt")) << run.Log();
        // Only the wrong answer's message; the ending itself says nothing.
        EXPECT_EQ(run.Values("message"), std::vector<std::string>{kWrongPassword}) << run.Log();
        EXPECT_FALSE(run.ShowedBook()) << run.Log();
    }
}

TEST_F(StartUpTest, EnglishTexts) {
    const ViewerRun run =
        Open(Path("secret.kfa"),
             {.Answers = {"password:x", std::string("password:") + kPassword}, .English = true});
    // With English texts the dialog filter, title prefix, prompt, message, menu and labels all
    // switch, and the labels count 4 pages.
    EXPECT_EQ(run.Values("open-dialog"), std::vector<std::string>{"Album File|*.kfa"});
    EXPECT_EQ(run.Values("title"), std::vector<std::string>{"Pagora-secret"});
    EXPECT_EQ(run.Values("password-prompt"),
              std::vector<std::string>{"Input Password|Password:|Ok(&O)|Cancel(&C)"});
    EXPECT_EQ(run.Values("message"), std::vector<std::string>{kWrongPasswordEnglish});
    EXPECT_EQ(run.Values("menu"),
              std::vector<std::string>{"Full Screen|Thumbnails|Back|Next|Start Slide Show|Export|"
                                       "Bitmap Image|JPEG Image|Options ..|Exit"});
    EXPECT_EQ(run.Values("labels"), std::vector<std::string>{"Back|Next|4 Pages "});
    EXPECT_TRUE(run.Has("painted")) << run.Log();
    EXPECT_EQ(run.Process.Status, 0) << run.Log();
}

TEST_F(StartUpTest, AlbumWithoutPicturesHidesThePictureViews) {
    const ViewerRun run = Open(std::string(SAMPLE_ALBUM_DIR) + "/sample-nopictures.kfa");
    ExpectCleanEnd(run);
    // This menu lacks the first two entries of the bundled album's menu below, the ones English
    // runs name Full Screen and Thumbnails.
    EXPECT_EQ(run.Values("menu"),
              std::vector<std::string>{"上一页|下一页|自动播放|导出|"
                                       "位图图片（Bmp）|压缩图片（Jpg）|配置|退出"});
    EXPECT_TRUE(run.Has("painted")) << run.Log();
}

TEST_F(StartUpTest, BundledAlbumOpensWithoutTheDialog) {
    // The bundled executable run with no arguments opens its appended album directly.
    const ViewerRun run = Start({.Program = Path("Holiday.run"), .Snapshot = true});
    ExpectBookAndEscape(run);
    EXPECT_FALSE(run.Has("open-dialog")) << run.Log();
    EXPECT_EQ(run.Values("title"), std::vector<std::string>{"相册观赏-Holiday"});
    EXPECT_EQ(run.Values("menu"),
              std::vector<std::string>{"全屏观赏|缩略图浏览|上一页|下一页|自动播放|导出|"
                                       "位图图片（Bmp）|压缩图片（Jpg）|配置|退出"});
    EXPECT_EQ(run.Values("labels"), std::vector<std::string>{"上一页 |下一页 |共4页 "});
    ASSERT_EQ(run.Values("layout").size(), 1u) << run.Log();
    // No layout is fixed for this run; the pixels are checked against the layout it reported.
    ExpectBookPixels(run, ParseLayout(run.Values("layout")[0]));
}

}  // namespace
}  // namespace pagora
