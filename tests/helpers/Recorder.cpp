// SPDX-License-Identifier: MIT
// Stands in for an application in tests. Writes its working folder and then each argument, each
// followed by a NUL byte, to "<the path it was started as>.record", so a test reads back exactly
// what it was given, newlines and all.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    std::string record = std::filesystem::current_path().string();
    record.push_back('\0');
    for (int i = 1; i < argc; ++i) {
        record += argv[i];
        record.push_back('\0');
    }
    const std::string target = std::string(argv[0]) + ".record";
    const std::string partial = target + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(record.data(), std::streamsize(record.size()));
        if (!out)
            return 1;
    }
    // Appears whole or not at all for the test that waits for it.
    return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : 1;
}
