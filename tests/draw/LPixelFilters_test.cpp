// The icon filters on a 2 x 2 image (opaque red, opaque white, white at half coverage,
// transparent), premultiplied B, G, R, A, with the values worked out by hand.
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "gui/LPixelFilters.h"

namespace {

std::vector<uint8_t> Image()
{
    return {0, 0, 255, 255, 255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0};
}

TEST(LPixelFilters, PressedColourControls)
{
    std::vector<uint8_t> px = Image();
    LPixelColorControls(px.data(), 4, 0.25, -0.35, 0.25);
    // Red: luma 0.2125; saturation gives (0.409375, 0.159375, 0.159375), brightness -0.35,
    // contrast 0.25 around 0.5: (0.38984, 0.32734, 0.32734).
    EXPECT_EQ((std::vector<uint8_t>{83, 83, 99, 255}), std::vector<uint8_t>(px.begin(), px.begin() + 4));
    // White: 1 -> 0.65 -> 0.5375; at half coverage 0.5375 x 128/255.
    EXPECT_EQ((std::vector<uint8_t>{137, 137, 137, 255}), std::vector<uint8_t>(px.begin() + 4, px.begin() + 8));
    EXPECT_EQ((std::vector<uint8_t>{69, 69, 69, 128}), std::vector<uint8_t>(px.begin() + 8, px.begin() + 12));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), std::vector<uint8_t>(px.begin() + 12, px.end()));
}

TEST(LPixelFilters, DisabledGreyAtHalfOpacity)
{
    std::vector<uint8_t> px = Image();
    LPixelGreyedTransparency(px.data(), 4);
    // Red: grey 0.3 at alpha 0.5 -> 0.15 premultiplied.
    EXPECT_EQ((std::vector<uint8_t>{38, 38, 38, 128}), std::vector<uint8_t>(px.begin(), px.begin() + 4));
    EXPECT_EQ((std::vector<uint8_t>{128, 128, 128, 128}), std::vector<uint8_t>(px.begin() + 4, px.begin() + 8));
    // Half coverage halves again: 0.25 of white.
    EXPECT_EQ((std::vector<uint8_t>{64, 64, 64, 64}), std::vector<uint8_t>(px.begin() + 8, px.begin() + 12));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), std::vector<uint8_t>(px.begin() + 12, px.end()));
}

TEST(LPixelFilters, OlderSystemsDisabledColourControls)
{
    std::vector<uint8_t> px = Image();
    LPixelColorControls(px.data(), 4, 0.5, 0, 0.6);
    // Red: (0.60625, 0.10625, 0.10625) -> contrast 0.6: (0.56375, 0.26375, 0.26375).
    EXPECT_EQ((std::vector<uint8_t>{67, 67, 144, 255}), std::vector<uint8_t>(px.begin(), px.begin() + 4));
    // White: 1 -> 0.8.
    EXPECT_EQ((std::vector<uint8_t>{204, 204, 204, 255}), std::vector<uint8_t>(px.begin() + 4, px.begin() + 8));
}

TEST(LPixelFilters, SourceAtopTouchesOnlyTheIconsPixels)
{
    std::vector<uint8_t> px = Image();
    LPixelFillSourceAtop(px.data(), 4, 0, 0, 0, 0.3);  // the pressed icon: black at 0.3
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 179, 255}), std::vector<uint8_t>(px.begin(), px.begin() + 4));
    EXPECT_EQ((std::vector<uint8_t>{179, 179, 179, 255}), std::vector<uint8_t>(px.begin() + 4, px.begin() + 8));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), std::vector<uint8_t>(px.begin() + 12, px.end()));

    std::vector<uint8_t> pale = Image();
    double w = 220 / 255.0;
    LPixelFillSourceAtop(pale.data(), 4, w, w, w, 0.55);  // the disabled icon
    // Half coverage: 220/255 x 0.55 x 128/255 + 128/255 x 0.45 = 0.46407; alpha stays.
    EXPECT_EQ((std::vector<uint8_t>{118, 118, 118, 128}), std::vector<uint8_t>(pale.begin() + 8, pale.begin() + 12));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), std::vector<uint8_t>(pale.begin() + 12, pale.end()));
}

}  // namespace
