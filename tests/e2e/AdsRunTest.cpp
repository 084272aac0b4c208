// End to end through the game binary: the city's ads played headless (the video offer, a
// skipped video, the pause's interstitial, the timed video, the offer panels' videos that
// unlock the dog and the motorbike), and the ad services' settings given for a run through
// the environment: no video filled, and a malformed value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Process.h"

namespace citydrive::test {
namespace {

RunResult play(const TempDir& data, const std::vector<std::string>& environment, const std::vector<std::string>& args) {
    std::vector<std::string> all = environment;
    all.push_back(gameBinary());
    all.insert(all.end(), {"--headless", "--seed", "5", "--data-dir", data.path().string()});
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/env", all);
}

std::string tail(const std::string& s) { return s.substr(s.size() > 3000 ? s.size() - 3000 : 0); }

TEST(AdsRunTest, TheCitysAdsPayForVideosWatchedToTheEndAndCoverThePausedCar) {
    TempDir data;
    const RunResult r = play(data, {}, {"--script", std::string(CITYDRIVE_TEST_FIXTURES) + "/scripts/ads_city.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
}

TEST(AdsRunTest, TheOfferPanelsVideosPlayTheDogUntilTheHeroIsBackAndMountTheMotorbikeForARide) {
    TempDir data;
    const RunResult r = play(data, {}, {"--script", std::string(CITYDRIVE_TEST_FIXTURES) + "/scripts/ads_unlocks.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
}

TEST(AdsRunTest, WithNoVideoFilledTheTimedVideoOnlyLogsThatItIsNotReady) {
    TempDir data;
    TempDir scripts;
    const std::string script = (scripts.path() / "unfilled.txt").string();
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("set-pref ToatlMoney int 7\nwait 151\nexpect-log Time has run out!\n"
                   "expect-log Rewarded video is not ready at the moment! Please try again later!\n"
                   "expect-active /HouseAds/HouseAdVideo false\nexpect-pref ToatlMoney 7\n",
                   f);
        std::fclose(f);
    }
    const RunResult r = play(data, {"CITYDRIVE_ADS_FILLRATE=0"}, {"--scene", "City", "--script", script});
    EXPECT_EQ(r.exitCode, 0) << r.err << "\n" << tail(r.out);
}

TEST(AdsRunTest, AMalformedAdSettingIsNamedAndItsDefaultUsed) {
    TempDir data;
    const RunResult r = play(data, {"CITYDRIVE_ADS_LOADSECONDS=soon"}, {"--scene", "MainMenu", "--frames", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE((r.out + r.err).find("the environment's CITYDRIVE_ADS_LOADSECONDS is not used"), std::string::npos)
        << r.out << r.err;
}

} // namespace
} // namespace citydrive::test
