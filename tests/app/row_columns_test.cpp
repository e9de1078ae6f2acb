// Tests of the host rows' column table: splitRowId finds a row control's
// column and row from the table, whatever order the id bases come in, and
// nothing for ids outside the row slots.
#include <gtest/gtest.h>

#include "app/main_ids.h"
#include "app/row_columns.h"

namespace {

TEST(RowColumns, SplitRowIdFindsColumnAndRow)
{
    const struct {
        int id;
        int base;
        int row;
    } cases[] = {
        {ID_ROW_RESOLVE, ID_ROW_RESOLVE, 0},
        {ID_ROW_HOST + 11, ID_ROW_HOST, 11},
        {ID_ROW_VERSION + 3, ID_ROW_VERSION, 3},  // 1600 is the seventh column
        {ID_ROW_SHIFT + 5, ID_ROW_SHIFT, 5},      // 1700 the sixth
        {ID_ROW_DELETE + 47, ID_ROW_DELETE, 47},  // the last slot
        {ID_ROW_CODE + 48, -1, -1},               // past the slots
        {ID_ROW_DELETE + 48, -1, -1},
        {ID_ROW_DELETE + 100, -1, -1},
        {ID_ROW_RESOLVE - 1, -1, -1},
        {ID_PREV, -1, -1},
        {ID_TIMEOUT_ENTRY, -1, -1},
        {ID_EXIT, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        row_id where = splitRowId(c.id);
        EXPECT_EQ(where.base, c.base);
        EXPECT_EQ(where.row, c.row);
        if (c.base < 0)
            EXPECT_EQ(where.column, -1);
        else
            EXPECT_EQ(ROW_COLUMNS[where.column].base, c.base);
    }
}

}  // namespace
