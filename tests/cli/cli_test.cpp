#include "test_support.h"

#include <gtest/gtest.h>

using morvane::test::runCli;

TEST(Cli, HelpVersionAndUsageErrors)
{
    QByteArray out, err;
    EXPECT_EQ(runCli({"--help"}, &out, &err), 0);
    EXPECT_TRUE(out.contains("usage: morvane COMMAND"));
    EXPECT_EQ(runCli({"--version"}, &out, &err), 0);
    EXPECT_EQ(out, QByteArray("morvane 1.4\n"));
    EXPECT_EQ(runCli({}, &out, &err), 2);
    EXPECT_EQ(runCli({"frobnicate"}, &out, &err), 2);
    EXPECT_TRUE(err.contains("unknown command 'frobnicate'"));
}
