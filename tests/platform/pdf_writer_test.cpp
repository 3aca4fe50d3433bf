#include "platform/pdf_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::PdfWriter;

// /dev/full takes the file but fails every write with ENOSPC: a disk that is full from the
// first page on.
TEST(PdfWriter, a_full_disk_fails_the_page_and_the_document_with_the_reason_under_the_shown_name) {
    PdfWriter writer("/dev/full", "/out/main.c.pdf");
    std::string error;
    ASSERT_TRUE(writer.begin(error)) << error;  // the header is still in the buffer
    writer.beginPage(595, 842, 600, 36, 36);
    EXPECT_FALSE(writer.endPage(error));
    EXPECT_EQ(error, "/out/main.c.pdf: No space left on device");
    error.clear();
    EXPECT_FALSE(writer.finish("main.c", error));
    EXPECT_EQ(error, "/out/main.c.pdf: No space left on device");
}

TEST(PdfWriter, a_file_that_cannot_be_made_fails_to_begin_under_its_path) {
    PdfWriter writer("/nonexistent-folder/x.pdf");
    std::string error;
    EXPECT_FALSE(writer.begin(error));
    EXPECT_EQ(error, "/nonexistent-folder/x.pdf: No such file or directory");
}

}  // namespace
