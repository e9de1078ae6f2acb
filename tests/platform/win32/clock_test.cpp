// The Windows clock pieces: the precise system time (looked up at run time,
// never imported) and the FILETIME helpers Windows does not have.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock/clock.h"
#include "platform/clock/time_helpers.h"

namespace {

const uint64_t UNITS_PER_MS = 10000;

// Whether the running executable imports the function name from any DLL:
// its import table as the loader reads it.
bool imports(const char *name)
{
    const BYTE *base = reinterpret_cast<const BYTE *>(GetModuleHandleA(nullptr));
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (table.VirtualAddress == 0)
        return false;
    for (const IMAGE_IMPORT_DESCRIPTOR *dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + table.VirtualAddress);
         dll->Name != 0; dll++) {
        const DWORD names = dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk;
        for (const IMAGE_THUNK_DATA *thunk = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + names);
             thunk->u1.AddressOfData != 0; thunk++) {
            if (IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME *by_name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + thunk->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char *>(by_name->Name), name) == 0)
                return true;
        }
    }
    return false;
}

uint64_t systemUnits()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    return filetime_to_u64(&ft);
}

uint64_t preciseUnits()
{
    FILETIME ft;
    clock_precise_filetime(&ft);
    return filetime_to_u64(&ft);
}

TEST(PreciseClock, IsLookedUpSoTheProgramStartsWhereWindowsLacksIt)
{
    // Imported, the program would not start before Windows 8.
    EXPECT_FALSE(imports("GetSystemTimePreciseAsFileTime"));
    // The walk over the import table does find what is imported.
    EXPECT_TRUE(imports("GetSystemTimeAsFileTime"));
    EXPECT_TRUE(imports("GetProcAddress"));
}

TEST(PreciseClock, ReadsTheSystemTime)
{
    const uint64_t before = systemUnits();
    const uint64_t precise = preciseUnits();
    const uint64_t after = systemUnits();
    // The plain reading may lag by up to one tick of the timer (15.6 ms).
    EXPECT_GE(precise + 20 * UNITS_PER_MS, before);
    EXPECT_LE(precise, after + 20 * UNITS_PER_MS);

    SYSTEMTIME st;
    clock_precise_systemtime(&st);
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    const uint64_t units = filetime_to_u64(&ft);
    EXPECT_GE(units + 20 * UNITS_PER_MS, after);
    EXPECT_LE(units, systemUnits() + 20 * UNITS_PER_MS);
}

TEST(PreciseClock, ResolvesMillisecondsWhereTheSystemCan)
{
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (GetProcAddress(kernel, "GetSystemTimePreciseAsFileTime") == nullptr)
        GTEST_SKIP() << "this system has only the plain system time";
    // The smallest step between two different readings, over 50 ms of
    // reading: the resolution, whatever the scheduler does in between.
    uint64_t finest = UINT64_MAX;
    uint64_t last = preciseUnits();
    const uint64_t end = last + 50 * UNITS_PER_MS;
    while (last < end) {
        const uint64_t now = preciseUnits();
        ASSERT_GE(now, last);
        if (now != last && now - last < finest)
            finest = now - last;
        last = now;
    }
    EXPECT_LT(finest, UNITS_PER_MS);
}

struct validity_case {
    WORD year, month, day, hour, minute, second, ms;
    bool valid;
};

TEST(SystemTimeValidity, FieldsInTheirRangesAndDaysInTheirMonths)
{
    const validity_case cases[] = {
        {2024, 2, 29, 12, 0, 0, 0, true},                                         // leap year
        {2023, 2, 29, 12, 0, 0, 0, false},      {2000, 2, 29, 0, 0, 0, 0, true},  // divisible by 400
        {1900, 2, 29, 0, 0, 0, 0, false},                                         // by 100 only
        {1601, 1, 1, 0, 0, 0, 0, true},                                           // first day of FILETIME
        {1600, 12, 31, 23, 59, 59, 999, false}, {30827, 12, 31, 23, 59, 59, 999, true},
        {30828, 1, 1, 0, 0, 0, 0, false},       {2024, 4, 31, 0, 0, 0, 0, false},
        {2024, 12, 31, 23, 59, 59, 999, true},  {2024, 0, 1, 0, 0, 0, 0, false},
        {2024, 13, 1, 0, 0, 0, 0, false},       {2024, 1, 0, 0, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, 0, false},       {2024, 1, 1, 0, 60, 0, 0, false},
        {2024, 1, 1, 0, 0, 60, 0, false},       {2024, 1, 1, 0, 0, 0, 1000, false},
    };
    for (const validity_case &c : cases) {
        SYSTEMTIME st{c.year, c.month, 0, c.day, c.hour, c.minute, c.second, c.ms};
        EXPECT_EQ(systemtime_is_valid(&st), c.valid) << c.year << "-" << c.month << "-" << c.day;
        // What we call valid, the system converts.
        FILETIME ft;
        if (c.valid) {
            EXPECT_TRUE(SystemTimeToFileTime(&st, &ft)) << c.year << "-" << c.month << "-" << c.day;
        }
    }
    EXPECT_FALSE(systemtime_is_valid(nullptr));
}

TEST(FileTimeHelpers, OneCountOfBothHalves)
{
    const uint64_t counts[] = {
        0, 1, 0xFFFFFFFFull, 0x100000000ull, 116444736000000000ull, 0x7FFFFFFFFFFFFFFFull};
    for (uint64_t count : counts) {
        const FILETIME ft = filetime_from_u64(count);
        EXPECT_EQ(ft.dwLowDateTime, static_cast<DWORD>(count));
        EXPECT_EQ(ft.dwHighDateTime, static_cast<DWORD>(count >> 32));
        EXPECT_EQ(filetime_to_u64(&ft), count);
    }
    // 1970-01-01 as the system counts it.
    SYSTEMTIME epoch{1970, 1, 4, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    EXPECT_EQ(filetime_to_u64(&ft), 116444736000000000ull);
}

}  // namespace
