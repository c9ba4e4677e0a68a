/*
 * Damages a copy of the seed page by random edits; the same generator state gives the same page
 * again.
 */
#include "PageMutations.h"

std::string MutatedPage(const std::string& seed, std::mt19937& random, const std::string& pieces)
{
    std::string html = seed;
    const int edits = 1 + int(random() % 8);
    // A truncation at 0 can empty the page, and the modulo below needs at least one character.
    for (int e = 0; e < edits && !html.empty(); ++e) {
        const std::size_t at = random() % html.size();
        switch (random() % 4) {
        case 0:
            html.erase(at, 1 + random() % 20);
            break;
        case 1:
            // pieces must not be empty.
            html.insert(at, 1, pieces[random() % pieces.size()]);
            break;
        case 2:
            html[at] = char(random() % 256);
            break;
        case 3:
            html = html.substr(0, at);
            break;
        }
    }
    return html;
}
