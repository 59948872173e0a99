#include <string>

#include "ArtBook.h"
#include "HelpPagesArt.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

using namespace style;

constexpr const char* kAtlas = "HelpScreen";

// A button's two frames under its two keys, "<key>" and "<key>_on".
void addButton(
    ArtBook& book, const std::string& key, int width, int height, const Drawing& normal, const Drawing& pressed)
{
    const std::string frameName = key + ".png";
    const std::string pressedName = key + "_on.png";
    book.frame(kAtlas, frameName, width, height, normal);
    book.frame(kAtlas, pressedName, width, height, pressed);
    book.resource(key, frameName);
    book.resource(key + "_on", pressedName);
}

using Icon = void (*)(Painter&, const Box&, Rgba);

// White round buttons: they sit on the dark header and footer bars.
void addRoundButton(ArtBook& book, const std::string& key, Icon icon)
{
    auto draw = [icon](bool pressed) {
        return [icon, pressed](Painter& painter) {
            roundButton(painter, ButtonLook::Secondary, pressed);
            icon(painter, iconBox(painter, pressed).inset(2), iconColour(ButtonLook::Secondary));
        };
    };
    const int size = int(help::kRoundButtonSize);
    addButton(book, key, size, size, draw(false), draw(true));
}

void leftChevron(Painter& painter, const Box& box, Rgba colour) { chevron(painter, box, colour, false); }

void rightChevron(Painter& painter, const Box& box, Rgba colour) { chevron(painter, box, colour, true); }

} // namespace

void addHelpScreen(ArtBook& book)
{
    book.atlas(kAtlas, TextureFormat::PvrCcz);
    // The tutorial shows the same pages, under the same keys.
    for (int page = 1; page <= help::kPageCount; ++page) {
        const std::string name = "help_layer_" + std::to_string(page);
        book.frame(kAtlas, name + ".png", help::kPageWidth, help::kPageHeight,
            [page](Painter& painter) { help::paintPage(painter, page); });
        book.resource(name, name + ".png");
    }
    book.frame(kAtlas, "help_layer_magnifier.png", help::kPageWidth, help::kPageHeight, help::paintMagnifierPage);
    book.resource("help_layer_magnifier", "help_layer_magnifier.png");
    const int dot = int(help::kPageDotSize);
    book.frame(kAtlas, "help_page_dot.png", dot, dot, help::paintPageDot);
    book.resource("help_page_dot", "help_page_dot.png");

    addRoundButton(book, "help_btn_back", backArrow);
    addRoundButton(book, "help_btn_previous", leftChevron);
    addRoundButton(book, "help_btn_next", rightChevron);
    auto contact = [](bool pressed) {
        return [pressed](Painter& painter) { button(painter, "Contact us", ButtonLook::Primary, pressed); };
    };
    addButton(
        book, "help_btn_contactus", int(help::kContactWidth), int(help::kContactHeight), contact(false), contact(true));

    // Back (first page) and menu (last page) never show together: both
    // leave the help, from the same corner.
    book.position("helpscene_back", help::kHeaderButtonX, help::kHeaderButtonY);
    book.position("helpscene_menu", help::kHeaderButtonX, help::kHeaderButtonY);
    book.position("helpscene_previous", help::kPreviousX, help::kFooterButtonY);
    book.position("helpscene_next", help::kNextX, help::kFooterButtonY);
    book.position("helpscene_contactus", help::kContactX, help::kContactY);
    book.position("helpscene_pagedots", help::kPageWidth / 2.0, help::kPageDotsY);
    book.position("helpscene_pagenumber", help::kPageWidth / 2.0, help::kPageNumberY);
}

} // namespace art
