#include "platform/DriveMap.h"

#include "platform/Environment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace brisko::platform {
namespace {

TEST(DriveMapTest, ZIsTheHostRootWhileNothingIsMapped) {
    DriveMap drives("/home/me");
    EXPECT_EQ(drives.hostFolder('Z'), "/");
    EXPECT_EQ(drives.hostFolder('z'), "/");
    EXPECT_EQ(drives.hostFolder('C'), std::nullopt);
    ASSERT_TRUE(drives.addEntry("C=/srv/data"));
    EXPECT_EQ(drives.hostFolder('Z'), std::nullopt);
}

TEST(DriveMapTest, ReadsTheEnvironmentList) {
    DriveMap drives("/home/me");
    ASSERT_TRUE(drives.addEntries(" C=/srv/data ; f=/media/backup/;;G:=relative/dir;"));
    EXPECT_EQ(drives.hostFolder('c'), "/srv/data");
    EXPECT_EQ(drives.hostFolder('F'), "/media/backup");
    EXPECT_EQ(drives.hostFolder('G'), "/home/me/relative/dir");
    EXPECT_EQ(drives.hostFolder('D'), std::nullopt);
    EXPECT_EQ(drives.entries().size(), 3u);
}

TEST(DriveMapTest, LaterEntriesOverrideEarlierOnes) {
    DriveMap drives("/start");
    ASSERT_TRUE(drives.addEntries("C=/one;D=/two"));
    ASSERT_TRUE(drives.addEntry("c=../up"));
    EXPECT_EQ(drives.hostFolder('C'), "/up");
    EXPECT_EQ(drives.hostFolder('D'), "/two");
}

TEST(DriveMapTest, SharesAreDrivesOfTheirOwnIgnoringCase) {
    DriveMap drives("/start");
    ASSERT_TRUE(drives.addShareEntries("\\\\NAS\\Backup=/mnt/nas; \\\\srv\\b=rel"));
    ASSERT_TRUE(drives.addShareEntry("\\\\SRV\\B=/other"));
    EXPECT_EQ(drives.folderOfDrive("\\\\nas\\BACKUP\\D"), "/mnt/nas");
    EXPECT_EQ(drives.folderOfDrive("\\\\srv\\b"), "/other");
    EXPECT_EQ(drives.folderOfDrive("\\\\NAS\\OTHER"), std::nullopt);
    EXPECT_EQ(drives.folderOfDrive("Z:\\X"), "/"); // shares map no letter
    for (const std::string_view bad :
         {"\\\\NAS=/x", "NAS\\B=/x", "\\\\NAS\\B\\D=/x", "\\\\NAS\\B="}) {
        EXPECT_FALSE(drives.addShareEntry(bad)) << bad;
        EXPECT_FALSE(drives.addShareEntries(std::string("\\\\A\\B=/a;") + std::string(bad)));
    }
    EXPECT_EQ(drives.folderOfDrive("\\\\A\\B"), std::nullopt);
}

class MalformedEntryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedEntryTest, IsRefusedAndAddsNothing) {
    DriveMap drives("/start");
    EXPECT_FALSE(drives.addEntries("A=/fine;" + GetParam()));
    EXPECT_FALSE(drives.addEntry(GetParam()));
    EXPECT_TRUE(drives.entries().empty());
    EXPECT_EQ(drives.hostFolder('Z'), "/");
}

INSTANTIATE_TEST_SUITE_P(Entries, MalformedEntryTest,
                         ::testing::Values("C", "=/x", "CD=/x", "1=/x", "C=", "C= ", "C::=/x",
                                           "/srv/data", "C=sftp://nas", "C=sftp://u:pw@nas/x"));

TEST(DriveMapTest, DrivesAndSharesMayStandForFoldersOnOtherMachines) {
    DriveMap drives("/start");
    ASSERT_TRUE(drives.addEntries("C=/srv/data;R=SFTP://backup@nas:2222/srv/b/"));
    ASSERT_TRUE(drives.addShareEntry("\\\\NAS\\B=sftp://nas/b"));
    EXPECT_EQ(drives.hostFolder('R'), std::nullopt);
    EXPECT_EQ(drives.locationOfDrive("r:\\X"),
              (sftp::SftpLocation{"backup", "nas", 2222, "/srv/b"}));
    EXPECT_EQ(drives.locationOfDrive("\\\\nas\\b\\X")->text(), "sftp://nas/b");
    EXPECT_EQ(drives.locationOfDrive("C:\\X"), std::nullopt);
    EXPECT_EQ(drives.locations().size(), 2u);
    ASSERT_TRUE(drives.addEntry("R=/local")); // a later entry takes the letter back
    EXPECT_EQ(drives.locationOfDrive("R:"), std::nullopt);
    EXPECT_EQ(drives.hostFolder('R'), "/local");

    DriveMap remoteOnly("/start");
    ASSERT_TRUE(remoteOnly.addEntry("R=sftp://nas/b"));
    EXPECT_EQ(remoteOnly.hostFolder('Z'), std::nullopt); // a letter is mapped
}

TEST(SftpLocationTest, ReadsUrlsAndRefusesWhatSshMustNotBeGiven) {
    struct Case {
        std::string_view url;
        std::optional<sftp::SftpLocation> location;
    };
    const Case cases[] = {
        {"sftp://nas/", sftp::SftpLocation{"", "nas", 0, "/"}},
        {"sftp://me@[::1]:22/x", sftp::SftpLocation{"me", "::1", 22, "/x"}},
        {"sftp://[fe80::1]/x", sftp::SftpLocation{"", "fe80::1", 0, "/x"}},
        {"sftp://me:secret@nas/x", std::nullopt}, // a password on a command line
        {"sftp://-oProxyCommand=x/y", std::nullopt},
        {"sftp://nas:0/x", std::nullopt},
        {"sftp://nas:70000/x", std::nullopt},
        {"sftp://nas:/x", std::nullopt},
        {"sftp://na s/x", std::nullopt},
        {"sftp://@nas/x", std::nullopt},
        {"sftp://nas", std::nullopt},
        {"ftp://nas/x", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto location = sftp::parseSftpUrl(c.url, why);
        EXPECT_EQ(location, c.location) << c.url;
        EXPECT_EQ(why.empty(), location.has_value()) << c.url;
        if (location) {
            EXPECT_EQ(sftp::parseSftpUrl(location->text(), why), location) << c.url;
        }
    }
}

TEST(ProcessEnvironmentTest, GivesTheWholeValue) {
    const std::string name = "BRISKO_PLATFORM_TEST_VALUE";
    const std::string longValue(40000, 'v');
    setenv(name.c_str(), longValue.c_str(), 1);
    EXPECT_EQ(ProcessEnvironment().get(name), longValue);
    unsetenv(name.c_str());
    EXPECT_EQ(ProcessEnvironment().get(name), std::nullopt);
}

} // namespace
} // namespace brisko::platform
