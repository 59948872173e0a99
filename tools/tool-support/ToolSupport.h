#pragma once

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What the command-line tools do alike: read whole numbers, answer --help,
// and turn bad usage into one line and status 2.
namespace toolsupport {

// A whole number that fills the text, or nothing.
template <class Number> std::optional<Number> numberOf(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "tool: problem; usage" on standard error; the status of bad usage.
inline int usageError(const char* tool, const std::string& problem, const char* usage)
{
    std::fprintf(stderr, "%s: %s; %s\n", tool, problem.c_str(), usage);
    return 2;
}

// The usage on standard output for "--help" alone (status 0), one line and
// status 2 for arguments parse refuses, else what run returns. parse fills
// the options and returns the problem, if any.
template <class Options, class Parse, class Run>
int runTool(int argc, char** argv, const char* tool, const char* usage, Parse parse, Run run)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("%s\n", usage);
        return 0;
    }
    Options options;
    if (const std::optional<std::string> problem = parse(argc, argv, options))
        return usageError(tool, *problem, usage);
    return run(options);
}

} // namespace toolsupport
