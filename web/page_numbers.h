// page_numbers.h -- the numbers the page and the program exchange: state bits, shape codes
// and move notes
//
// The one list of them: web/key_entry.cpp builds PageState from it and ties the move notes
// to ground/platform.h; the build writes it into the page as window.korvexNumbers
// (web/web.cmake), so that the page's script copies none. One row to a line, for CMake.
#pragma once

// clang-format off
#define KORVEX_PAGE_NUMBERS(NUMBER) \
    NUMBER(StateScript, 1) \
    NUMBER(StateAuto, 2) \
    NUMBER(StateDemo, 4) \
    NUMBER(StateMoving, 8) \
    NUMBER(StateUpperShapeShift, 4) \
    NUMBER(StateBottomShapeShift, 6) \
    NUMBER(StateShapeMask, 3) \
    NUMBER(ShapeNone, 0) \
    NUMBER(ShapeSquare, 1) \
    NUMBER(ShapeStar, 2) \
    NUMBER(ShapeEye, 3) \
    NUMBER(MoveStarted, 0) \
    NUMBER(MoveRefused, 1)
// clang-format on

namespace PageNumber {
enum : int {
#define KORVEX_PAGE_NUMBER(name, value) name = value,
    KORVEX_PAGE_NUMBERS(KORVEX_PAGE_NUMBER)
#undef KORVEX_PAGE_NUMBER
};
} // namespace PageNumber
