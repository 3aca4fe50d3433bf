// Faces added for this process only: found by name among the installed faces, read back from
// memory, measured like any other, and listed with the installed families.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/fonts/font_database.h"
#include "platform/fonts/font_face.h"
#include "support/font_files.h"

namespace {

using namespace platform;

TEST(AddedFaces, are_found_by_family_and_style_read_from_memory_and_listed) {
    using namespace font_files;
    const std::string regular = renamed(kMonoRegular, "Added Mono", "Regular");
    const std::string bold = renamed(kMonoBold, "Added Mono", "Bold");
    ASSERT_EQ(addFontData(collection({regular, bold})), 2);

    const auto families = installedFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "Added Mono"), families.end());

    for (const bool wantBold : {false, true}) {
        SCOPED_TRACE(wantBold ? "bold" : "regular");
        const std::optional<MatchedFace> match =
            matchFace("added mono", wantBold ? 700 : 400, false, 83, true);
        ASSERT_TRUE(match);
        EXPECT_EQ(match->family, "added mono");  // as asked for
        EXPECT_EQ(match->file.index, wantBold ? 1u : 0u);
        std::string bytes;
        ASSERT_TRUE(readFontFile(match->file.path, bytes));
        const FontFace face =
            FontFace::fromData(std::make_shared<const std::string>(bytes), match->file.index, 83);
        ASSERT_TRUE(face.isValid());
        EXPECT_EQ(face.familyName(), "Added Mono");
        EXPECT_EQ(face.styleName(), wantBold ? "Bold" : "Regular");
        EXPECT_EQ(face.bold(), wantBold);
        // Liberation Mono's advance of 1229 units in 2048, at 83 pixels, in 26.6 fixed point.
        EXPECT_EQ(face.advance(face.glyphIndex('M')), double((1229 * 83 * 64 / 2048)) / 64);
    }
}

TEST(AddedFaces, an_unreadable_file_or_data_makes_no_face) {
    std::string bytes;
    EXPECT_FALSE(readFontFile("/nonexistent/font.ttf", bytes));
    EXPECT_FALSE(
        FontFace::fromData(std::make_shared<const std::string>("not a font"), 0, 12).isValid());
    EXPECT_FALSE(FontFace::fromData(nullptr, 0, 12).isValid());
    EXPECT_EQ(addFontData("not a font either"), 0);
}

}  // namespace
