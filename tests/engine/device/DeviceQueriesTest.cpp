/*
 * Checks how a device gets a lasting identifier, how network reachability is worked out, and how
 * the answers behind Device can be swapped. The identifier tests run SystemDeviceQueries on a real
 * temporary folder and compare what it returns with the file it leaves there. The reachability
 * tests use no network: route tables are passed in as text and interfaces as plain structs, so the
 * parsing and the decision are tested apart. The last test changes state shared by the whole
 * process through Device, and so puts it back before it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/SystemDeviceQueries.h"

namespace engine {
namespace {

// Gives each test its own folder path, built from the process id and the test name so that
// parallel runs do not meet. The folder itself is not created here; a test that needs it
// beforehand makes it.
class DeviceQueriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("deepdrop-device-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can be used again, so a run that died before TearDown may have left a
        // folder of this very name.
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path IdFile() const { return folder_ / SystemDeviceQueries::kIdentifierFile; }
    // Returns the first line without its line end. A file that cannot be opened gives an empty
    // string, which fails the comparisons below instead of throwing.
    std::string Read(const std::filesystem::path& file) const {
        std::ifstream in(file);
        std::string text;
        std::getline(in, text);
        return text;
    }

    std::filesystem::path folder_;
};

TEST_F(DeviceQueriesTest, TheIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    std::string first = SystemDeviceQueries(folder_).UniqueIdentifier();
    EXPECT_TRUE(IsDeviceIdentifier(first)) << first;
    EXPECT_EQ(Read(IdFile()), first);
    // A new object has nothing in memory from the first one, so an equal answer must have come
    // from the file.
    SystemDeviceQueries again(folder_);
    EXPECT_EQ(again.UniqueIdentifier(), first) << "the next run reads it back";
    EXPECT_EQ(again.UniqueIdentifier(), first);
    EXPECT_NE(SystemDeviceQueries(folder_ / "elsewhere").UniqueIdentifier(), first);
}

TEST_F(DeviceQueriesTest, ADamagedIdentifierIsMovedAsideNotOverwritten) {
    std::filesystem::create_directories(folder_);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // queries read it.
    std::ofstream(IdFile()) << "not an identifier";
    LogCapture log;
    std::string id = SystemDeviceQueries(folder_).UniqueIdentifier();
    EXPECT_TRUE(IsDeviceIdentifier(id));
    EXPECT_EQ(Read(IdFile()), id);
    auto aside = IdFile();
    // Appending with += joins the text to the file name; the / operator would have made a child
    // path instead.
    aside += ".damaged";
    EXPECT_EQ(Read(aside), "not an identifier");
    EXPECT_TRUE(log.Contains(LogType::Warning, "damaged"));
}

TEST_F(DeviceQueriesTest, AnUnwritableFolderGivesAnIdentifierForThisRunAndAWarning) {
    std::filesystem::create_directories(folder_);
    // A regular file in the folder's place makes creating anything beneath it fail even for root,
    // whom permission bits would not stop.
    std::ofstream(folder_ / "file") << "a file where a folder should be";
    LogCapture log;
    SystemDeviceQueries queries(folder_ / "file");
    std::string id = queries.UniqueIdentifier();
    EXPECT_TRUE(IsDeviceIdentifier(id));
    EXPECT_EQ(queries.UniqueIdentifier(), id) << "steady for the run";
    // Two requests, one warning: the second is answered without trying and complaining again.
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST(ReachabilityTest, RoutesAreReadFromBothTables) {
    // The lowest bit of the hexadecimal Flags column marks a route that is up: eth0 has 0003 and
    // counts, docker0 has 0000 and does not.
    const char* ipv4 =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "docker0\t000011AC\t00000000\t0000\t0\t0\t0\t0000FFFF\t0\t0\t0\n";
    // This table has no header line, and the flags stand just before the interface name. 80200001
    // has its lowest bit set, so lo is listed too; leaving loopback out is ReachabilityOf's task.
    const char* ipv6 =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
        "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     wlan0\n"
        "00000000000000000000000000000001 80 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000000 00000002 00000000 80200001       lo\n";
    EXPECT_THAT(RoutedInterfaces(ipv4, ipv6), ::testing::ElementsAre("eth0", "wlan0", "lo"))
        << "docker0's route is not up";
}

TEST(ReachabilityTest, AnInterfaceUpRunningAddressedAndRoutedReachesTheNetwork) {
    const NetworkInterface lan{"eth0", true, true, false, true};
    // The flags equal those of lan, so only the name can tell the modem from the wired interface.
    const NetworkInterface modem{"wwan0", true, true, false, true};
    const NetworkInterface loopback{"lo", true, true, true, true};
    const NetworkInterface down{"eth1", false, false, false, true};
    const NetworkInterface bare{"eth2", true, true, false, false};
    using R = NetworkReachability;
    // Names every interface, so in the cases using it the interface's own state decides and not a
    // missing route.
    const std::vector<std::string> routed = {"eth0", "wwan0", "lo", "eth1", "eth2"};
    const struct {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        // No value means the tables could not be read, and the route condition is then dropped. A
        // list that lacks the interface means it has no route, and it does not count.
        std::optional<std::vector<std::string>> routes;
        R expected;
    } cases[] = {
        {"lan", {loopback, lan}, routed, R::ReachableViaLocalAreaNetwork},
        {"modem only", {loopback, modem}, routed, R::ReachableViaCarrierDataNetwork},
        {"both", {modem, lan}, routed, R::ReachableViaLocalAreaNetwork},
        {"loopback only", {loopback}, routed, R::NotReachable},
        {"down or bare", {down, bare}, routed, R::NotReachable},
        {"no route", {lan}, std::vector<std::string>{"lo"}, R::NotReachable},
        {"tables unreadable", {lan}, std::nullopt, R::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReachabilityOf(c.interfaces, c.routes), c.expected);
    }
}

TEST(DeviceTest, HeadlessAnswersUntilARunnerInstallsOthers) {
    EXPECT_FALSE(Device::ActivityExists());
    Device::SetActivityExists(true);
    EXPECT_TRUE(Device::ActivityExists());
    Device::SetActivityExists(false);

    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    auto fixed = std::make_unique<HeadlessDeviceQueries>();
    fixed->reachability = NetworkReachability::NotReachable;
    fixed->language = DeviceLanguage::Korean;
    fixed->uniqueIdentifier = "abc";
    // Install hands back the queries it replaces. They are kept so that they can be reinstalled
    // below; otherwise later tests in this process would get the Korean, unreachable device.
    auto previous = Device::Install(std::move(fixed));
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::Language(), DeviceLanguage::Korean);
    EXPECT_EQ(Device::UniqueIdentifier(), "abc");
    Device::Install(std::move(previous));
    EXPECT_EQ(Device::Language(), DeviceLanguage::English);
}

}  // namespace
}  // namespace engine
