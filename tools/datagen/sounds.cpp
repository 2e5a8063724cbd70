// The sound effects of the data package: every recipe made, finished and stored as a WAV file
// under "sounds\", the folder the game's effect service puts in front of every name.
#include <cmath>
#include <string>

#include "tools/datagen/package.h"
#include "tools/datagen/sounds_finish.h"
#include "tools/datagen/sounds_recipes.h"

namespace datagen {

void GenerateSounds(Package& package) {
    for (const sounds::SoundRecipe& recipe : sounds::SoundRecipes()) {
        sounds::Random random = sounds::Random::ForName(recipe.name);
        sounds::Signal signal = recipe.make(random);
        bool finite = !signal.empty();
        for (double x : signal) finite = finite && std::isfinite(x);
        if (!finite) {
            package.Fail(std::string("sound \"") + recipe.name + "\" came out empty or not finite");
            continue;
        }
        const std::vector<int16_t> samples = recipe.ending == sounds::Ending::Loop
                                                 ? sounds::FinishLoop(std::move(signal), recipe.trimDb)
                                                 : sounds::FinishOneShot(std::move(signal), recipe.trimDb);
        package.AddFile(std::string("sounds\\") + recipe.name, sounds::EncodeWav(samples));
    }
}

}  // namespace datagen
