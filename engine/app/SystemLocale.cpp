#include "engine/app/SystemLocale.h"

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Application.h"

namespace engine {

void ReadSystemLocales() {
    std::vector<std::string> locales;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = list; l->language != nullptr; ++l) {
            std::string locale = l->language;
            if (l->country != nullptr)
                locale.append("-").append(l->country);
            locales.push_back(std::move(locale));
        }
        SDL_free(list);
    }
    Application::SetPreferredLocales(std::move(locales));
}

}  // namespace engine
