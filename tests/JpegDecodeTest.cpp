// JPEG decoding: colour spaces, warnings, the encoder, and decoding straight
// into a box against full decoding plus FitBitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PictureWriters.h"
#include "SyntheticPhoto.h"
#include "TestFiles.h"
#include "gfx/Bitmap.h"
#include "gfx/Fit.h"
#include "gfx/PictureError.h"
#include "gfx/PictureFile.h"

namespace pagora {
namespace {

using test::Bytes;

// Quality 92 must give over 30 dB, and JpegSize must read the same 320 x 240 from the encoded
// file.
TEST(JpegDecode, RoundTripsThroughTheEncoder) {
    QImage photo = test::SyntheticPhoto(320, 240, 3);
    Bytes jpeg = EncodeJpeg(photo, 92);
    QImage decoded = DecodeJpeg(jpeg, "photo.jpg");
    ASSERT_EQ(decoded.format(), kBitmapFormat);
    ASSERT_EQ(decoded.size(), photo.size());
    EXPECT_GT(test::Psnr(photo, decoded), 30.0);
    EXPECT_EQ(JpegSize(jpeg, "photo.jpg"), QSize(320, 240));
    // Every pixel opaque: the fourth byte is 0xff, as kBitmapFormat wants.
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            ASSERT_EQ(qAlpha(decoded.pixel(x, y)), 255);
}

// Qualities of -5 and 1000 still give files that decode to 20 x 10, so out-of-range values are
// clamped rather than refused. Quality 10 must also give a smaller file than quality 95.
TEST(JpegDecode, EncoderQualityIsClampedAndEmptyPicturesRefused) {
    QImage ramp = test::ColourRamp(20, 10);
    for (int quality : {-5, 1, 100, 1000})
        EXPECT_EQ(DecodeJpeg(EncodeJpeg(ramp, quality), "q").size(), QSize(20, 10)) << quality;
    EXPECT_LT(EncodeJpeg(test::SyntheticPhoto(64, 64), 10).size(),
              EncodeJpeg(test::SyntheticPhoto(64, 64), 95).size());
    // An empty picture is refused with PictureError.
    EXPECT_THROW(EncodeJpeg(QImage(), 90), PictureError);
    // Any format in, the same pixels out.
    QImage argb = ramp.convertToFormat(QImage::Format_ARGB32);
    // Compares whole files byte for byte.
    EXPECT_EQ(EncodeJpeg(argb, 90), EncodeJpeg(ramp, 90));
}

// Grey and CMYK files must come out in kBitmapFormat, within 6 and 8 levels per channel of their
// expected pictures.
TEST(JpegDecode, GreyAndCmykAndProgressiveFilesDecodeInColourRows) {
    test::TestPicture grey = test::MakeGreyJpeg(61, 33);
    QImage decoded = DecodeJpeg(grey.Data, "grey.jpg");
    ASSERT_EQ(decoded.format(), kBitmapFormat);
    EXPECT_LE(test::MaxChannelDifference(decoded, grey.Expected), 6);

    test::TestPicture cmyk = test::MakeCmykJpeg(64, 40);
    decoded = DecodeJpeg(cmyk.Data, "cmyk.jpg");
    ASSERT_EQ(decoded.format(), kBitmapFormat);
    EXPECT_LE(test::MaxChannelDifference(decoded, cmyk.Expected), 8);

    test::TestPicture progressive = test::MakeProgressiveJpeg(test::SyntheticPhoto(120, 90));
    decoded = DecodeJpeg(progressive.Data, "progressive.jpg");
    EXPECT_GT(test::Psnr(progressive.Expected, decoded), 30.0);
    // 120 x 90 fitted into 40 x 40: scaled by 1/3 to 40 x 30, which keeps the aspect ratio.
    QImage boxed = DecodeJpegToBox(progressive.Data, "progressive.jpg", 40, 40, false, false);
    EXPECT_EQ(boxed.size(), QSize(40, 30));
}

TEST(JpegDecode, WarningsDoNotAbort) {
    Bytes jpeg = EncodeJpeg(test::ColourRamp(32, 32), 90);
    // Stray bytes before a marker: libjpeg warns and goes on.
    size_t sos = 0;
    // Finds the first start-of-scan marker 0xFF 0xDA; the encoder's output is assumed to contain
    // one.
    while (!(jpeg[sos] == 0xff && jpeg[sos + 1] == 0xda))
        ++sos;
    // Three stray bytes are placed just before the marker.
    jpeg.insert(jpeg.begin() + static_cast<ptrdiff_t>(sos), {0x00, 0x11, 0x22});
    EXPECT_EQ(DecodeJpeg(jpeg, "stray.jpg").size(), QSize(32, 32));
}

// libjpeg would pad a cut file with grey and only warn; here a cut anywhere,
// even just the end marker, is an error, for progressive files too.
TEST(JpegDecode, TruncationAnywhereIsAnError) {
    Bytes baseline = EncodeJpeg(test::SyntheticPhoto(96, 64), 90);
    Bytes progressive = test::MakeProgressiveJpeg(test::SyntheticPhoto(96, 64)).Data;
    for (const Bytes* jpeg : {&baseline, &progressive}) {
        // Cuts after the first 2 bytes, at a third of the file, 40 bytes from the end and 2 bytes
        // from the end, for both the full decode and the box decode.
        for (size_t cut : {size_t(2), jpeg->size() / 3, jpeg->size() - 40, jpeg->size() - 2}) {
            Bytes cutBytes(jpeg->begin(), jpeg->begin() + static_cast<ptrdiff_t>(cut));
            EXPECT_THROW(DecodeJpeg(cutBytes, "cut.jpg"), PictureError) << cut;
            EXPECT_THROW(DecodeJpegToBox(cutBytes, "cut.jpg", 20, 20, true, false), PictureError)
                << cut;
        }
        // The uncut file still decodes, so each error comes from the cut alone.
        EXPECT_EQ(DecodeJpeg(*jpeg, "whole.jpg").size(), QSize(96, 64));
    }
}

// A progressive file whose scans repeat without end is cut short: libjpeg
// only warns about the odd order, so the count is what stops it.
TEST(JpegDecode, EndlessScansAreRefused) {
    // Start-of-scan markers are located by their byte pair. At least three are needed so that the
    // bytes from the second marker up to the third form one whole scan to repeat.
    Bytes jpeg = test::MakeProgressiveJpeg(test::SyntheticPhoto(32, 32)).Data;
    std::vector<size_t> scans;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda)
            scans.push_back(i);
    ASSERT_GE(scans.size(), 3u);
    Bytes scan(jpeg.begin() + static_cast<ptrdiff_t>(scans[1]),
               jpeg.begin() + static_cast<ptrdiff_t>(scans[2]));
    Bytes endless(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(scans[2]));
    // 600 copies make more than 600 scans, well past the 500 allowed.
    for (int i = 0; i < 600; ++i)
        endless.insert(endless.end(), scan.begin(), scan.end());
    endless.insert(endless.end(), jpeg.begin() + static_cast<ptrdiff_t>(scans[2]), jpeg.end());
    try {
        DecodeJpeg(endless, "endless.jpg");
        FAIL() << "decoded";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("more than 500 scans"), std::string::npos)
            << error.what();
    }
}

// Refusal is the text expected from a bound check. Error is the text of a failure after the bounds
// pass, such as running out of data, because the body is only a 16 x 16 picture. When both are
// null, decoding must succeed.
struct WorkCase {
    const char* Name;
    int Width, Height, Scans;
    const char* Refusal;  // null: decoded
    const char* Error;    // the message's text
};

void PrintTo(const WorkCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegWork : public testing::TestWithParam<WorkCase> {};

// A 2048 x 1024-block grey picture has exactly 256 MiB of coefficients,
// 64 scans of 1024 x 512 blocks are exactly 2^25 blocks, and 500 scans are
// the most any picture may have.
INSTANTIATE_TEST_SUITE_P(
    Bounds, JpegWork,
    testing::Values(
        WorkCase{"coefficients_at_the_limit", 16384, 8192, 0, nullptr, "Premature end"},
        WorkCase{"coefficients_one_block_row_past", 16384, 8193, 0, "coefficients", nullptr},
        WorkCase{"scan_blocks_at_the_limit", 8192, 4096, 64, nullptr, nullptr},
        WorkCase{"scan_blocks_one_scan_past", 8192, 4096, 65, "more than 33554432 blocks", nullptr},
        WorkCase{"scans_at_the_limit", 16, 16, 500, nullptr, nullptr},
        WorkCase{"scans_one_past", 16, 16, 501, "more than 500 scans", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

// Both bounds hold for the full decode and for the box the page slots,
// covers and previews use.
TEST_P(JpegWork, IsBounded) {
    const WorkCase& c = GetParam();
    // The 16 x 16 grey file is made to declare Width x Height and Scans, and the assert checks
    // that JpegSize reads the declared size.
    const Bytes jpeg = test::DeclaredProgressive(test::MakeGreyJpeg(16, 16, true).Data, c.Width,
                                                 c.Height, c.Scans);
    ASSERT_EQ(JpegSize(jpeg, "bomb.jpg"), QSize(c.Width, c.Height));
    try {
        QImage picture = DecodeJpegToBox(jpeg, "bomb.jpg", 64, 64, true, false);
        EXPECT_EQ(c.Refusal, nullptr) << "decoded";
        EXPECT_EQ(c.Error, nullptr) << "decoded";
        // The box is not exact, so the 16-pixel picture stays 16 wide and the larger ones shrink
        // to 64.
        EXPECT_EQ(picture.width(), std::min(c.Width, 64));
    } catch (const PictureError& error) {
        const std::string text = error.what();
        if (c.Refusal)
            EXPECT_NE(text.find(c.Refusal), std::string::npos) << text;
        else
            EXPECT_TRUE(c.Error && text.find(c.Error) != std::string::npos) << text;
    }
    // The full decode must refuse the same files as the box decode.
    if (c.Refusal)
        EXPECT_THROW(DecodeJpeg(jpeg, "bomb.jpg"), PictureError);
}

TEST(JpegDecode, SizeComesFromTheHeaderAlone) {
    Bytes jpeg = EncodeJpeg(test::ColourRamp(300, 17), 80);
    // For this file the first 700 bytes hold the size but no scan data, so JpegSize succeeds where
    // DecodeJpeg throws.
    Bytes header(jpeg.begin(), jpeg.begin() + 700);  // tables and frame, no scan data
    EXPECT_EQ(JpegSize(header, "cut.jpg"), QSize(300, 17));
    EXPECT_THROW(DecodeJpeg(header, "cut.jpg"), PictureError);
    // Both an empty buffer and three bytes with no frame throw.
    EXPECT_THROW(JpegSize(Bytes{}, "empty.jpg"), PictureError);
    EXPECT_THROW(JpegSize(Bytes{0xff, 0xd8, 0xff}, "short.jpg"), PictureError);
}

// ---- Decoding into a box

struct BoxCase {
    const char* Name;
    int PictureW, PictureH;
    int BoxW, BoxH;
    // Passed through as the exact flag of both FitBitmap and DecodeJpegToBox.
    bool Exact;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegToBoxSize : public testing::TestWithParam<BoxCase> {};

TEST_P(JpegToBoxSize, IsFitBitmapsSize) {
    const BoxCase& c = GetParam();
    QImage photo = test::SyntheticPhoto(c.PictureW, c.PictureH, 7);
    Bytes jpeg = EncodeJpeg(photo, 85);
    QImage full = DecodeJpeg(jpeg, "photo.jpg"), fitted;
    // FitBitmap takes height before width, the reverse of DecodeJpegToBox.
    FitBitmap(full, fitted, false, c.BoxH, c.BoxW, c.Exact);
    // The fast and smooth paths must both match FitBitmap's size.
    for (bool fast : {false, true}) {
        QImage boxed = DecodeJpegToBox(jpeg, "photo.jpg", c.BoxW, c.BoxH, fast, c.Exact);
        EXPECT_EQ(boxed.size(), fitted.size()) << (fast ? "fast" : "smooth");
        EXPECT_EQ(boxed.format(), kBitmapFormat);
    }
}

// just_above_an_eighth has 1531 and 1289 px, just over 8 × 191 = 1528 and 8 × 160 = 1280.
// smaller_than_box_exact_grows shows that exact lets a picture grow, while the non-exact case
// keeps 180 x 120.
INSTANTIATE_TEST_SUITE_P(
    Boxes, JpegToBoxSize,
    testing::Values(BoxCase{"landscape_to_page_slot", 1500, 1000, 451, 579, false},
                    BoxCase{"landscape_to_page_slot_exact", 1500, 1000, 451, 579, true},
                    BoxCase{"portrait_to_page_slot", 1000, 1500, 451, 579, false},
                    BoxCase{"landscape_to_screen", 2400, 1600, 1920, 1080, false},
                    BoxCase{"landscape_to_screen_exact", 2400, 1600, 1920, 1080, true},
                    BoxCase{"portrait_to_screen", 1200, 1800, 1920, 1080, false},
                    BoxCase{"landscape_to_thumbnail", 1500, 1000, 191, 160, false},
                    BoxCase{"portrait_to_thumbnail_exact", 1000, 1500, 191, 160, true},
                    BoxCase{"odd_size_to_thumbnail", 1001, 667, 191, 160, false},
                    BoxCase{"just_above_an_eighth", 1531, 1289, 191, 160, false},
                    BoxCase{"smaller_than_box_kept", 180, 120, 451, 579, false},
                    BoxCase{"smaller_than_box_exact_grows", 180, 120, 451, 579, true},
                    BoxCase{"same_width_as_box", 451, 300, 451, 579, false},
                    BoxCase{"tall_sliver", 40, 2000, 191, 160, false},
                    BoxCase{"wide_sliver", 3000, 9, 191, 160, false}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.Name); });

TEST(JpegToBox, EmptyBoxGivesAnEmptyPicture) {
    Bytes jpeg = EncodeJpeg(test::ColourRamp(30, 20), 90);
    // A box with zero or negative width or height gives a null picture rather than an error.
    EXPECT_TRUE(DecodeJpegToBox(jpeg, "a.jpg", 0, 100, false, false).isNull());
    EXPECT_TRUE(DecodeJpegToBox(jpeg, "a.jpg", 100, -1, true, true).isNull());
    // An exact 70000 x 70000 box is refused, as is empty data even with a valid box.
    EXPECT_THROW(DecodeJpegToBox(jpeg, "a.jpg", 70000, 70000, false, true), PictureError);
    EXPECT_THROW(DecodeJpegToBox(Bytes{}, "a.jpg", 10, 10, false, false), PictureError);
}

// Photographs shrunk through the DCT stay close to the full decode shrunk by
// area averaging.
class JpegToBoxFidelity : public testing::TestWithParam<BoxCase> {
  protected:
    // The 3000 x 2000 photo is encoded once per suite and shared by every case; TearDownTestSuite
    // frees it.
    static void SetUpTestSuite() {
        photo_ = new Bytes(EncodeJpeg(test::SyntheticPhoto(3000, 2000, 11), 90));
    }
    static void TearDownTestSuite() {
        delete photo_;
        photo_ = nullptr;
    }
    static Bytes* photo_;
};

Bytes* JpegToBoxFidelity::photo_ = nullptr;

TEST_P(JpegToBoxFidelity, PsnrAtLeast35dB) {
    const BoxCase& c = GetParam();
    // The reference is the full decode shrunk by FitBitmap in smooth mode.
    QImage full = DecodeJpeg(*photo_, "photo.jpg"), reference;
    FitBitmap(full, reference, false, c.BoxH, c.BoxW, c.Exact);
    QImage boxed = DecodeJpegToBox(*photo_, "photo.jpg", c.BoxW, c.BoxH, false, c.Exact);
    ASSERT_EQ(boxed.size(), reference.size());
    double psnr = test::Psnr(reference, boxed);
    // The measured value is recorded in the test report, so the margin over 35 dB can be followed.
    RecordProperty("psnr_db", std::to_string(psnr));
    EXPECT_GE(psnr, 35.0);
}

// exactly_half asks for 1500 x 1000, exactly half of the 3000 x 2000 photo.
INSTANTIATE_TEST_SUITE_P(Boxes, JpegToBoxFidelity,
                         testing::Values(BoxCase{"page_slot", 3000, 2000, 451, 579, false},
                                         BoxCase{"page_slot_exact", 3000, 2000, 451, 579, true},
                                         BoxCase{"screen_1920x1080", 3000, 2000, 1920, 1080, false},
                                         BoxCase{"screen_1280x720", 3000, 2000, 1280, 720, false},
                                         BoxCase{"screen_640x480", 3000, 2000, 640, 480, false},
                                         BoxCase{"thumbnail", 3000, 2000, 191, 160, false},
                                         BoxCase{"exactly_half", 3000, 2000, 1500, 1000, false}),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace pagora
