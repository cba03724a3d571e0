// The icon group, manifest and version block inside the built Wayledger.exe, read from the
// file as data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/scope_objects.h"
#include "tests/win32/main_window_fixture.h"

namespace {

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInResource;
    WORD id;
};
#pragma pack(pop)

struct ProgramFile : ::testing::Test {
    const LoadedModule program{
        LoadLibraryExW(test_window::exePath().c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)};
    const HMODULE module = program.module;
    void SetUp() override { ASSERT_TRUE(program) << "WAYLEDGER_EXE names the built program"; }
    std::vector<uint8_t> resource(LPCWSTR type, LPCWSTR name, WORD language = 1033) const {
        HRSRC found = FindResourceExW(module, type, name, language);
        if (!found)
            return {};
        const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
        return {bytes, bytes + SizeofResource(module, found)};
    }
};

TEST_F(ProgramFile, IconGroupOneHoldsNineSizesAtThirtyTwoBits) {
    const std::vector<uint8_t> group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    memcpy(&count, &group[4], 2);
    ASSERT_EQ(group.size(), 6u + count * sizeof(GroupIconEntry));
    const int expected[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    ASSERT_EQ(count, 9);
    for (int i = 0; i < count; ++i) {
        GroupIconEntry entry{};
        memcpy(&entry, &group[6 + i * sizeof(GroupIconEntry)], sizeof entry);
        const int size = entry.width == 0 ? 256 : entry.width;
        EXPECT_EQ(size, expected[i]);
        EXPECT_EQ(entry.height == 0 ? 256 : entry.height, expected[i]);
        EXPECT_EQ(entry.bitCount, 32);
        // The image itself: a 32-bit bitmap of that size (height doubled for its mask).
        const std::vector<uint8_t> image = resource(RT_ICON, MAKEINTRESOURCEW(entry.id));
        ASSERT_EQ(image.size(), entry.bytesInResource);
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header{};
        memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size);
        EXPECT_EQ(header.biBitCount, 32);
    }
    // And the system makes an icon of it at 16 and 32 pixels.
    for (int size : {16, 32}) {
        const OwnedIcon icon(
            static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
        EXPECT_TRUE(icon) << size;
    }
}

TEST_F(ProgramFile, ManifestAsksForCommonControlsSixAndWindowsTen) {
    const std::vector<uint8_t> bytes = resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    ASSERT_FALSE(bytes.empty());
    const std::string manifest(bytes.begin(), bytes.end());
    const char* required[] = {
        R"(name="Wayledger.Desktop" version="1.0.0.0" processorArchitecture="amd64")",
        R"(type="win32" name="Wayledger.Desktop")",
        R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
        R"(processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*")",
        R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
        R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
    };
    for (const char* text : required) EXPECT_NE(manifest.find(text), std::string::npos) << text;
    EXPECT_EQ(manifest.find("supportedOS", manifest.find("supportedOS") + 1), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAwareness"), std::string::npos);
}

// VerQueryValueW lives in version.dll, which the program itself never needs.
struct VersionApi {
    const LoadedModule library{LoadLibraryW(L"version.dll")};
    const HMODULE dll = library.module;
    decltype(&GetFileVersionInfoSizeW) size = reinterpret_cast<decltype(&GetFileVersionInfoSizeW)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "GetFileVersionInfoSizeW")));
    decltype(&GetFileVersionInfoW) read = reinterpret_cast<decltype(&GetFileVersionInfoW)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "GetFileVersionInfoW")));
    decltype(&VerQueryValueW) query = reinterpret_cast<decltype(&VerQueryValueW)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "VerQueryValueW")));
};

TEST(ProgramVersion, BlockCarriesTheNamesAndVersions) {
    VersionApi api;
    ASSERT_TRUE(api.size && api.read && api.query);
    const std::wstring path = test_window::exePath();
    DWORD handle = 0;
    const DWORD size = api.size(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(api.read(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(api.query(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    DWORD* translation = nullptr;
    ASSERT_TRUE(api.query(block.data(), L"\\VarFileInfo\\Translation",
                          reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(LOWORD(*translation), 0x0409);
    EXPECT_EQ(HIWORD(*translation), 1200);

    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"FileDescription", L"Wayledger road mileage and GPX workbook"},
        {L"ProductName", L"Wayledger"},
        {L"OriginalFilename", L"Wayledger.exe"},
        {L"FileVersion", L"1.0.0"},
        {L"ProductVersion", L"1.0.0"},
    };
    for (const Case& c : cases) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + c.name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(api.query(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << c.name;
        EXPECT_STREQ(value, c.value) << c.name;
    }
}

}  // namespace
