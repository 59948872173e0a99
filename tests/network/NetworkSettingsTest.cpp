/*
 * Checks which source wins for two network addresses: a value set by code beats the environment
 * variable, and a non-empty variable beats the value built in. One table drives the same steps for
 * both; after most changes to the environment reset() makes the next get look it up anew, and the
 * value that comes back is compared.
 */
#include "network/NetworkSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "BuildSettings.h"

namespace {

struct Setting {
    const char* variable;
    const char* buildValue;
    std::string (*get)();
    void (*set)(std::string);
};

const Setting kSettings[] = {
    {"SUDOKU_CATALOGUE_URL", BuildSettings::kCatalogueUrl, &NetworkSettings::catalogueUrl,
        &NetworkSettings::setCatalogueUrl},
    {"SUDOKU_MORE_GAMES_URL", BuildSettings::kMoreGamesUrl, &NetworkSettings::moreGamesUrl,
        &NetworkSettings::setMoreGamesUrl},
};

} // namespace

TEST(NetworkSettingsTest, TheEnvironmentOverridesTheBuildAndTheSetterOverridesBoth)
{
    EXPECT_STREQ(BuildSettings::kCatalogueUrl, "http://games.trelvio.com/recommend/more_android.json");
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.variable);
        const char* inherited = std::getenv(setting.variable);
        // Copied, because the pointer from getenv may go stale once setenv or unsetenv touches the
        // variable.
        const std::string saved = inherited != nullptr ? inherited : "";

        unsetenv(setting.variable);
        NetworkSettings::reset();
        EXPECT_EQ(setting.get(), setting.buildValue);

        setenv(setting.variable, "", 1);
        NetworkSettings::reset();
        EXPECT_EQ(setting.get(), setting.buildValue) << "an empty variable counts as unset";

        setenv(setting.variable, "http://127.0.0.1:8/from-environment", 1);
        NetworkSettings::reset();
        EXPECT_EQ(setting.get(), "http://127.0.0.1:8/from-environment");
        setenv(setting.variable, "http://127.0.0.1:8/too-late", 1);
        EXPECT_EQ(setting.get(), "http://127.0.0.1:8/from-environment") << "read at first use only";

        setting.set("http://127.0.0.1:9/from-flag");
        EXPECT_EQ(setting.get(), "http://127.0.0.1:9/from-flag");

        if (inherited != nullptr)
            setenv(setting.variable, saved.c_str(), 1);
        else
            unsetenv(setting.variable);
        // Drops the address the setter left, so that later tests start from the restored
        // environment.
        NetworkSettings::reset();
    }
}
