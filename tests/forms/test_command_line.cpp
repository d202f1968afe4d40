// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/Console.h"

namespace {

// Splits at each newline and keeps blank lines between others, but a final newline adds no empty
// entry: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct QtCase {
    const char* name;
    const char* running;
    const char* built;
    const char* qtLine; // how the text begins Qt's notice
};

// Equal versions leave out the "built against" part. The longest line here, with 6.10.12, has 79
// characters, one below the width limit checked in the test.
const QtCase kQt[] = {
    {"SameQt", "6.4.2", "6.4.2", "Qt 6.4.2, Copyright (C) The Qt Company Ltd. and others."},
    {"LaterQtAtRunTime", "6.8.2", "6.4.2", "Qt 6.8.2 (built against 6.4.2), Copyright (C) The Qt Company Ltd. and others."},
    {"LongerVersions", "6.10.12", "6.4.2", "Qt 6.10.12 (built against 6.4.2), Copyright (C) The Qt Company Ltd. and others."},
};

class VersionText_ : public testing::TestWithParam<QtCase> {};

TEST_P(VersionText_, NamesTheProgramThenQtAndWhereTheLicencesAre)
{
    const QtCase& c = GetParam();
    for (const std::string program : {"mixsum", "mixprod"}) {
        const std::string text = VersionText(program, c.running, c.built);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_GE(lines.size(), 6u) << text;
        // The first lines as they always were: scripts read the first.
        EXPECT_EQ(lines[0], program + " (mixcalc) " MIXCALC_TEST_VERSION);
        EXPECT_EQ(lines[1], "Copyright (C) 2026 Q. Vantrel");
        EXPECT_EQ(lines[2], "License: MIT. There is NO WARRANTY, to the extent permitted by law.");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4], c.qtLine);
        EXPECT_EQ(lines[5], "License: LGPL-3.0 (the GNU Lesser General Public License version 3).");
        // Then the platform's word on where the texts are, whole.
        const std::string where = LicenceTexts(program);
        // Comes before the subtraction below, which is unsigned: with a longer licence text it
        // would wrap and substr would throw.
        ASSERT_GE(text.size(), where.size());
        EXPECT_EQ(text.substr(text.size() - where.size()), where);
        // An empty licence text would pass the comparison above, since every text ends with it;
        // this check fails it.
        EXPECT_NE(where.find("license texts"), std::string::npos) << where;
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 80u) << "wider than a terminal: " << line;
    }
}

// The case's name becomes the end of the test's name, so names in the table must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, VersionText_, testing::ValuesIn(kQt),
    [](const testing::TestParamInfo<QtCase>& info) { return std::string(info.param.name); });

} // namespace
