// Reading the hint tables as the panel reads them: lines at line feeds only, fields at every
// comma, nothing trimmed, the milestone and the rule read as integers with white space and a
// sign around them.
#include <gtest/gtest.h>

#include "hints/HintCsv.h"
#include "hints/PL00_HintImageManger.h"

namespace pelora {
namespace {

// A row is kept only if its second field, the first picture, holds more than white space. The rows
// are compared whole, so number, order and content of the fields all count.
TEST(HintCsv, RowsAreKeptOnlyWithAFirstPicture) {
    struct Case {
        const char* what;
        const char* text;
        HintRows rows;
    };
    // Empty fields are kept in place, so a column can be found by its index: "4,a,,,j,e" has five
    // commas and gives six fields. Nothing is trimmed either, which leaves a carriage return in
    // the last field of a CR-LF line.
    const Case cases[] = {
        {"five commas: one picture, the rest empty", "5,pic,,,", {{"5", "pic", "", "", ""}}},
        {"empty first picture", "5,,pic2,,a,b", {}},
        {"white-space first picture", "5, \t,pic2", {}},
        {"an ideographic space is white space too", "5,\xE3\x80\x80,pic2", {}},
        {"the milestone alone", "5", {}},
        {"blank lines between rows", "1,a\n\n   \n2,b\n", {{"1", "a"}, {"2", "b"}}},
        {"fields are not trimmed", " 3 , a ,b", {{" 3 ", " a ", "b"}}},
        {"CR-LF keeps the carriage return", "4,a,,,j,e\r\n5,b,,,j,e\r\n", {{"4", "a", "", "", "j", "e\r"}, {"5", "b", "", "", "j", "e\r"}}},
        {"a lone carriage return is not a line end", "1,a\r2,b", {{"1", "a\r2", "b"}}},
        {"duplicates stay in file order", "7,x\n7,y\n", {{"7", "x"}, {"7", "y"}}},
        {"no quoting: quotes are text", "1,\"a,b\"", {{"1", "\"a", "b\""}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readHintRows(c.text), c.rows);
    }
}

// Unreadable text gives no value instead of zero, so a damaged milestone can't be mistaken for
// milestone 0.
TEST(HintCsv, IntegersTakeWhiteSpaceAndOneSign) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // White space may surround the number but not stand between sign and digits, so "- 5" fails.
    // The value must fit an int: 2147483647 is read and 2147483648 is not. The lowest value is
    // written as -2147483647 - 1 because 2147483648 alone is no int literal.
    const Case cases[] = {
        {"5", 5},          {" 5 ", 5},      {"5\r", 5},        {"\t-12\r", -12}, {"+7", 7},
        {"0", 0},          {"", std::nullopt}, {" ", std::nullopt}, {"a", std::nullopt}, {"5a", std::nullopt},
        {"5 5", std::nullopt}, {"--5", std::nullopt}, {"+-5", std::nullopt}, {"- 5", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-2147483648", -2147483647 - 1},
        {"1.5", std::nullopt}, {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(parseHintInt(c.text), c.value);
    }
}

TEST(HintCsv, TheFirstRowOfAMilestoneWins) {
    // The row "x,bad" has no readable milestone and is passed over. Both "7" and " 7\r" read as 7,
    // so the earlier row decides.
    HintRows rows = readHintRows("x,bad\n7,first,,,j,e\n 7\r,second\n8,other\r\n");
    ASSERT_NE(hintRowFor(rows, 7), nullptr);
    EXPECT_EQ((*hintRowFor(rows, 7))[1], "first");
    // A CR-LF file still matches its milestone numbers.
    ASSERT_NE(hintRowFor(rows, 8), nullptr);
    EXPECT_EQ((*hintRowFor(rows, 8))[1], "other\r");
    // A milestone without a row gives null, which a caller must check before using the row.
    EXPECT_EQ(hintRowFor(rows, 9), nullptr);
}

// The rule is the first readable number among the rows of the milestone, and 0 when there is none.
TEST(HintCsv, OpeningRules) {
    struct Case {
        const char* what;
        const char* skipTable;
        int milestone;
        int rule;
    };
    // For "7,a" and then "7,2" the letter is skipped and the rule is 2. In "7" and then "7,1" the
    // first line has already been dropped by readHintRows, so the second one decides.
    const Case cases[] = {
        {"a letter, then 2", "7,a\n7,2\n", 7, 2},
        {"the first readable row wins", "7,1\n7,2\n", 7, 1},
        {"no row: strict order", "6,2\n", 7, 0},
        {"an unknown rule is passed on as it stands", "7,3\n", 7, 3},
        {"CR-LF rules read", "7,2\r\n", 7, 2},
        {"a row with the milestone alone is no row", "7\n7,1", 7, 1},
        {"no table", "", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(openingRuleFor(readHintRows(c.skipTable), c.milestone), c.rule);
    }
}

TEST(HintLabels, LineBreaksEveryFourUnitsWithoutATrailingOne) {
    struct Case {
        std::string text;
        int n;
        std::string out;
    };
    // Ten characters break as 4, 4 and 2; eight or four end exactly on a limit and get no break
    // after the last. In the emoji case the count goes from 3 to 5, past the break at 4, and ends
    // at 7, so the text stays on one line.
    const Case cases[] = {
        {"一二三四五六七八九十", 4, "一二三四\n五六七八\n九十"},
        {"一二三四五六七八", 4, "一二三四\n五六七八"},
        {"一二三四", 4, "一二三四"},
        {"ヒント1", 4, "ヒント1"},
        {"abcdefghi", 4, "abcd\nefgh\ni"},
        {"", 4, ""},
        // A character beyond the basic plane is two units and is never split.
        {"abc\xF0\x9F\x98\x80" "de", 4, "abc\xF0\x9F\x98\x80" "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PL00_HintImageManger::InsertLineBreaks(c.text, c.n), c.out);
    }
    // The first three buttons have labels of their own; index 3 gets the general one.
    EXPECT_EQ(PL00_HintImageManger::GetDefaultButtonText(0), "ヒント1");
    EXPECT_EQ(PL00_HintImageManger::GetDefaultButtonText(1), "解答箇所");
    EXPECT_EQ(PL00_HintImageManger::GetDefaultButtonText(2), "解答");
    EXPECT_EQ(PL00_HintImageManger::GetDefaultButtonText(3), "ボタン");
}

}  // namespace
}  // namespace pelora
