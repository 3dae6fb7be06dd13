/*
 * Builds the object trees of the two economy pages, the boat collection and the gem store, in
 * code. Each public builder hangs panels, labels and buttons on the screen's own object and stores
 * pointers to the parts in the screen's fields, so the screen component can fill and switch them
 * later. Cards are not built here: each builder hands its screen a template whose lambda makes one
 * card when run. Many labels therefore start empty, and alternative looks of one spot are all
 * built on top of each other. Both builders call AddGameSprites before anything else, because the
 * images are asked for by sprite name.
 */
#include "content/economy/ShopLayout.h"

#include <string>

#include "content/economy/OfferPool.h"
#include "content/ui/GameSprites.h"
#include "economy/InfiniScrollRect.h"
#include "economy/ShopMenu.h"
#include "economy/StoreCard.h"
#include "economy/StoreScreen.h"
#include "economy/UIShipSkin.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "text/Lang.h"
#include "ui/UiStyle.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::UiKit;
using engine::Vector2;

namespace {

// Gives the word as it reads at the moment of the call. Page labels get theirs when the layout is
// built, while the words inside the store card's template are looked up each time a card is made.
std::string Word(const char* key) {
    return Lang::Instance().getWord(key);
}

// Card colours of the collection, in the panel family of the style.
constexpr Color kOwnedCard = Color::FromHex(0x2B5080);
// Also serves as the card's expensiveBgColor, so a change here moves both the face as built and
// that tint.
constexpr Color kLockedCard = Color::FromHex(0x3A4656);
constexpr Color kSpecialCard = Color::FromHex(0x5B3BB0);
constexpr Color kSpecialRim = Color::FromHex(0xFFC93C);
constexpr Color kPurple = Color::FromHex(0x6A3FD1);
constexpr Color kPurpleRim = Color::FromHex(0x9C7BFF);

// Picks the sprite for a power, both for the lines on a card and for the shop's powerIcons list,
// so the two agree. A type without a case of its own gets the star, which is also the CoinMagnet
// sprite.
const char* PowerSprite(BoatPower::Type t) {
    switch (t) {
        case BoatPower::Type::Coins: return "coin";
        case BoatPower::Type::SpinSpeed: return "arrow_up";
        case BoatPower::Type::Boost: return "arrow";
        case BoatPower::Type::CoinMagnet: return "star";
        case BoatPower::Type::Unsinkable: return "check";
        case BoatPower::Type::LuckyFind: return "gift";
        default: return "star";
    }
}

// One card of the carousel (520 x 820): backgrounds of the four looks, the turning boat, its title,
// description and power lines.
engine::TemplatePtr ShopCardTemplate(const engine::UiKitTheme& theme) {
    // The lambda keeps its own copy of the theme, because it is stored and can run after this
    // function has returned and the caller's reference has ended.
    return std::make_shared<engine::ObjectTemplate>("ShipCard", [theme] {
        engine::RectTransform& rt = engine::CreateUiObject("ShipCard", nullptr);
        rt.sizeDelta = {520, 820};
        GameObject* card = rt.gameObject();
        card->AddComponent<engine::CanvasGroup>();
        auto* entry = card->AddComponent<UIShipSkin>();

        // Makes a rimmed background from two images: the outer one fills the card in the rim
        // colour, and a child named Face, inset by 8 units on each side, covers all but the edge.
        // The outer image is returned, so hiding its object hides the face as well.
        auto bg = [card](const char* name, Color face, Color rim) {
            engine::Image* outer = UiKit::AddImage(UiKit::Fill(card, name), "panel", rim);
            UiKit::AddImage(UiKit::Fill(outer->gameObject(), "Face", 8, 8, 8, 8), "panel", face);
            return outer;
        };
        entry->normalBg = bg("NormalBg", kOwnedCard, ::ui::kPositive)->gameObject();
        engine::Image* locked = bg("LockedBg", kLockedCard, ::ui::kDisabledLip);
        entry->lockedBg = locked->gameObject();
        entry->lockedFrame = locked;
        // Fetches the Face by position, so it has to stay the first child of the locked
        // background. That holds because bg() creates it before the lock icon is added below.
        // lockedFrame is the rim around it.
        entry->lockedBgObj = locked->gameObject()->transform().GetChild(0)->gameObject()->GetComponent<engine::Image>();
        // The affordable tint differs from the face as built; the expensive one repeats it.
        entry->affordableBgColor = Color::FromHex(0x2F5D46);
        entry->expensiveBgColor = kLockedCard;
        UiKit::Icon(locked->gameObject(), "Lock", "lock", {1, 1}, {-62, -62}, {84, 84});
        entry->specialBg = bg("SpecialBg", kSpecialCard, kSpecialRim)->gameObject();
        UiKit::Icon(entry->specialBg.get(), "Star", "star", {1, 1}, {-62, -62}, {84, 84});

        // Shares the anchor and offset of the Boat element and is created before it, so the faint
        // disc lies centred behind the model. Move the two together.
        engine::Image* shine = UiKit::Icon(card, "Shine", "circle", {0.5f, 1}, {0, -250}, {380, 380},
                                           Color(1, 1, 1, 0.10f));
        entry->shine = shine->gameObject();
        engine::RectTransform& holder = UiKit::Element(card, "Boat", {0.5f, 1}, {0, -250}, {500, 400});
        entry->graphicsHolder = holder.gameObject();
        engine::ModelView* view = holder.gameObject()->AddComponent<engine::ModelView>();
        view->spinSpeed = 30.0f;
        view->pitch = 18.0f;
        // One texture pixel per screen pixel: three previews on screen at twice the pixels cost
        // more fill than the rest of the page.
        view->resolutionScale = 1.0f;
        // Unlit as the style asks, but an ambient above white keeps the hulls bright.
        view->lighting.color = Color(0.35f, 0.35f, 0.33f, 1);
        view->lighting.ambient = Color(0.8f, 0.8f, 0.84f, 1);

        // Styles are copied before they are changed, so the adjusted size stays with this label
        // and the theme's heading is left as it was.
        engine::LabelStyle title = theme.heading;
        title.size = 60;
        entry->boatTitle = UiKit::Label(card, "Title", "", {0.5f, 1}, {0, -500}, {470, 80}, title);
        engine::LabelStyle body = theme.small;
        body.color = Color(1, 1, 1, 0.85f);
        entry->boatDesc = UiKit::Label(card, "Description", "", {0.5f, 1}, {0, -590}, {460, 100}, body);
        // Anchor and pivot both sit at the bottom, and the list is aligned to its lower edge, so a
        // single power rests near the foot of the card and more lines build up above it. Two lines
        // need 54 + 6 + 54 = 114 of the 120 units of height; a third would go over.
        engine::RectTransform& powers = UiKit::Element(card, "Powers", {0.5f, 0}, {0, 40}, {460, 120}, {0.5f, 0});
        auto* list = powers.gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        list->spacing = 6;
        list->childAlignment = engine::TextAnchor::LowerCenter;
        entry->powerDescriptionHolder = &powers;
        // Adds one power line under the given holder. It is kept in the card's component and
        // called later, hence another copy of the theme. The description is read once, when the
        // line is made, so a line does not follow later changes to its power.
        entry->powerDescTemplate = [theme](GameObject* holderGo, const BoatPower& power) {
            engine::RectTransform& line = engine::CreateUiObject("Power", holderGo);
            line.sizeDelta = {460, 54};
            UiKit::AddImage(line, "bar", Color(0, 0, 0, 0.3f));
            UiKit::Icon(line.gameObject(), "Icon", PowerSprite(power.type), {0, 0.5f}, {36, 0}, {46, 46});
            engine::LabelStyle s = theme.small;
            s.size = 30;
            s.bold = true;
            s.alignment = engine::TextAnchor::MiddleLeft;
            UiKit::Label(line.gameObject(), "Text", power.GetDescription(), {0.5f, 0.5f}, {30, 0}, {380, 48}, s);
        };
        return card;
    });
}

// A round button with an icon in a panel's corner that closes the screen.
void CloseButton(GameObject* panel, const engine::UiKitTheme& theme, Vector2 anchor, Vector2 pos, const char* icon,
                 std::function<void()> onClose) {
    // With no callback the function leaves before creating anything, so the page has no close
    // button at all instead of one that does nothing.
    if (!onClose) return;
    engine::PushButton* b = UiKit::Button(panel, "Close", "", anchor, pos, {::ui::kTouchTarget, ::ui::kTouchTarget},
                                          theme.negativeButton);
    UiKit::Icon(b->face->gameObject(), "Icon", icon, {0.5f, 0.5f}, {0, 0}, {72, 72});
    b->onClick.AddListener(std::move(onClose));
}

}  // namespace

// Builds the collection page on the shop's object and fills the pointers ShopMenu works with. The
// carousel is a child of the page itself and comes after the panel, so its cards pass over the
// panel and can reach beyond its edges. The position bar, the challenge text and the buttons are
// children of the panel.
void BuildShopLayout(ShopMenu& shop, const engine::UiKitTheme& theme, std::function<void()> onClose) {
    AddGameSprites();
    GameObject* s = shop.gameObject();
    // Only looked up, not added: the CanvasGroup has to be on the shop's object before this
    // builder runs.
    shop.shipCanvasGroup = s->GetComponent<engine::CanvasGroup>();
    const float m = theme.safeMargin;

    // No dim layer: the page covers the screen but for its margins, and a full-screen blend is
    // fill the collection needs for its boats.
    engine::Image* panel = UiKit::AddImage(UiKit::Fill(s, "Panel", m, m, m, m + 140), theme.panel.sprite,
                                           theme.panel.color);
    GameObject* p = panel->gameObject();
    shop.title = UiKit::Label(p, "Title", Word("BOAT COLLECTION"), {0.5f, 1}, {0, -90}, {760, 120}, theme.title);
    // Distance from the panel's corner to the centre of the button: half the button plus 36, which
    // leaves 36 units free between the button and both edges whatever the touch target measures.
    const float corner = 36 + ::ui::kTouchTarget / 2;
    CloseButton(p, theme, {0, 1}, {corner, -corner}, "arrow_left", std::move(onClose));

    // The 0/0 is a placeholder; the text object is handed over as shipCountText so the real
    // numbers can replace it.
    engine::CounterParts count = UiKit::Counter(p, "Owned", "boat", "0/0", {0.5f, 1}, {30, -220}, {260, 84},
                                                theme.counterPill, theme.counter);
    shop.shipCountText = count.count;

    // The carousel, wider than the panel so the neighbours peek in from its edges.
    engine::RectTransform& stripRt = UiKit::Element(s, "Carousel", {0.5f, 0.5f}, {0, 70}, {1080, 900});
    UiKit::AddImage(stripRt, "white", Color(0, 0, 0, 0));  // catches the finger between the cards
    auto* strip = stripRt.gameObject()->AddComponent<InfiniScrollRect>();
    // Distance between card centres; with cards 520 wide it leaves 40 units between them at full
    // size. A neighbour at scale 0.78 is about 406 wide, so its inner edge lies near 560 - 203 =
    // 357 from the middle. The strip reaches 540 from the middle, so about 183 units of the
    // neighbour show.
    strip->spacing = 560;
    strip->slidingFactor = 4000;
    strip->scrollDamping = 4;
    strip->restingThereshold = 20;
    strip->moveToClosestPower = 0.05f;
    strip->moveToClosestDamping = 3;
    strip->moveToNextPower = 1500;
    // Four times the spacing, so t runs from 0 at two cards to the left to 1 at two cards to the
    // right, with the centred card at 0.5. The scale, rotation, position and colour curves are all
    // keyed to these places; if the spacing changes, this has to change in step, here 4 x 560 =
    // 2240.
    strip->transformationDistance = 2240;  // a neighbour at one spacing sits at t = 0.25 / 0.75
    strip->transforming.useScaling = true;
    // Each key is time, value, incoming and outgoing slope. The centred card is at full size, its
    // neighbours at 0.78 and the next ones at 0.55. The zero slope at 0.5 keeps a card close to
    // full size while it is only slightly off centre, and the slopes at 0.25 and 0.75 mirror each
    // other so both sides shrink alike.
    strip->transforming.scalingCurve =
        engine::AnimationCurve({{0, 0.55f, 0, 0}, {0.25f, 0.78f, 1.5f, 1.5f}, {0.5f, 1.0f, 0, 0},
                                {0.75f, 0.78f, -1.5f, -1.5f}, {1, 0.55f, 0, 0}});
    strip->transforming.useRotation = true;
    // Scales the straight curve from 1 to -1. The centred card gets 0 and stands level, while the
    // neighbours at 0.25 and 0.75 get half the height each, 8 and -8, and so lean in opposite
    // directions.
    strip->transforming.rotationCurveHeight = 16;
    strip->transforming.rotationCurve = engine::AnimationCurve::Linear(0, 1, 1, -1);
    strip->transforming.usePosition = true;
    // Scales a curve that is 0 in the middle and 1 at both ends. The flat slopes give 0.5 for a
    // neighbour, an offset of -45, and the full -90 two cards out, so the row forms a symmetrical
    // arc.
    strip->transforming.positionCurveHeight = -90;
    strip->transforming.positionCurve =
        engine::AnimationCurve({{0, 1, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 0, 0}});
    strip->coloring.colorElements = true;
    // Tints a card through its CanvasGroup, so its backgrounds, texts and icons fade as one. This
    // relies on the group that ShopCardTemplate puts on the card's root. The curve gives 1 in the
    // centre for centerColor and 0 at the ends for farColor; a neighbour lies halfway, at an alpha
    // of about 0.675.
    strip->coloring.coloringType = InfiniScrollRect::ColoringType::CanvasGroup;
    strip->coloring.centerColor = Color::white();
    strip->coloring.farColor = Color(1, 1, 1, 0.35f);
    strip->coloring.curve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    strip->vibration.onScroll = 1;
    shop.scrollRect = strip;
    shop.skinTemplate = ShopCardTemplate(theme);

    // Position indicator under the carousel.
    engine::RectTransform& bar = UiKit::Element(p, "PositionBar", {0.5f, 0}, {0, 470}, {560, 18});
    UiKit::AddImage(bar, "bar", Color(0, 0, 0, 0.4f));
    shop.positionBar = &bar;
    // Starts at the left end of the bar: the offset of 22 is half the dot's width of 44, so its
    // edge is flush with the bar's. The matching place at the right end is 560 - 22 = 538.
    engine::Image* dot = UiKit::Icon(bar.gameObject(), "Dot", "circle", {0, 0.5f}, {22, 0}, {44, 44}, ::ui::kSecondary);
    shop.positionDot = dot->rectTransform();

    // What a locked boat asks for.
    engine::LabelStyle desc = theme.body;
    desc.bold = true;
    shop.description = UiKit::Label(p, "Challenge", "", {0.5f, 0}, {0, 385}, {880, 70}, desc);

    // The action button and the try button beside it.
    engine::PushButton* action = UiKit::Button(p, "Action", "", {0.5f, 0}, {0, 190}, {520, 170}, theme.mainButton);
    shop.button = action;
    GameObject* face = action->face->gameObject();
    // Makes one full-size layer on the button's face. Play, Buy, Locked and Social are four such
    // layers in the same place, and all are left active here, so the shop has to show one and hide
    // the other three or their texts overlap.
    auto content = [&](const char* name) { return UiKit::Fill(face, name).gameObject(); };
    shop.playButtonContent = content("Play");
    shop.playTxt = UiKit::Label(shop.playButtonContent.get(), "Label", Word("PLAY"), {0.5f, 0.5f}, {0, 0},
                                {480, 110}, theme.button);
    shop.buyButtonContent = content("Buy");
    // This field holds a gem picture here, since the sprite asked for is the gem. The holder below
    // is the icon's own object, so switching it off removes the picture and leaves the price text
    // visible.
    shop.coinIcon = UiKit::Icon(shop.buyButtonContent.get(), "Gem", "gem", {0.5f, 0.5f}, {-110, 0}, {96, 96});
    shop.coinIconHolder = shop.coinIcon->gameObject();
    shop.priceText = UiKit::Label(shop.buyButtonContent.get(), "Price", "", {0.5f, 0.5f}, {50, 0}, {280, 110},
                                  theme.button);
    shop.lockedButtonContent = content("Locked");
    UiKit::Icon(shop.lockedButtonContent.get(), "Lock", "lock", {0.5f, 0.5f}, {-140, 0}, {90, 90});
    UiKit::Label(shop.lockedButtonContent.get(), "Label", Word("LOCKED"), {0.5f, 0.5f}, {40, 0}, {330, 100},
                 theme.button);
    shop.socialButtonContent = content("Social");
    shop.socialText = UiKit::Label(shop.socialButtonContent.get(), "Label", "", {0.5f, 0.5f}, {40, 0}, {330, 100},
                                   theme.button);
    // Hangs on the button itself and not in one of the four layers, so the mark can be shown or
    // hidden whichever layer is up.
    engine::Image* mark = UiKit::Icon(action->gameObject(), "Mark", "circle", {1, 1}, {-16, -16}, {54, 54},
                                      ::ui::kNegative);
    UiKit::Label(mark->gameObject(), "Label", "!", {0.5f, 0.5f}, {0, 2}, {50, 50}, theme.small);
    shop.exclamationMark = mark->gameObject();

    // Stands beside the action button without touching it: that one ends 260 units right of the
    // middle, and this one begins at 375 - 90 = 285.
    engine::PushButton* tryBtn = UiKit::Button(p, "Try", "", {0.5f, 0}, {375, 190}, {180, 170}, theme.secondaryButton);
    UiKit::Icon(tryBtn->face->gameObject(), "Video", "video", {0.5f, 0.5f}, {0, 18}, {84, 84});
    engine::LabelStyle small = theme.small;
    small.bold = true;
    UiKit::Label(tryBtn->face->gameObject(), "Label", Word("TRY"), {0.5f, 0}, {0, 28}, {180, 44}, small);
    shop.playButton = tryBtn;

    // Counts through the numeric values of the enum, so it relies on the powers being numbered
    // from 1 to 6 without gaps. A power numbered above 6 gets no entry in powerIcons until the
    // bound is raised, and needs a case in PowerSprite to show anything but the star.
    for (int t = 1; t <= 6; ++t) {
        const auto type = static_cast<BoatPower::Type>(t);
        shop.powerIcons.push_back({BoatPower::TypeName(type), type, PowerSprite(type)});
    }
}

// --- The store ---

namespace {

// One template serves every kind of store card. It builds the gem and coin rewards, the boat part,
// all the buttons and the timer together and stores each in a StoreCard field; the component then
// decides which of them a given offer shows. The size set here is that of a small card, and parts
// meant for a wide one reach beyond it.
engine::TemplatePtr StoreCardTemplate(const engine::UiKitTheme& theme) {
    return std::make_shared<engine::ObjectTemplate>("StoreCard", [theme] {
        engine::RectTransform& rt = engine::CreateUiObject("StoreCard", nullptr);
        rt.sizeDelta = {226, 303};
        GameObject* go = rt.gameObject();
        auto* card = go->AddComponent<StoreCard>();
        card->rect = &rt;
        card->borderImage = UiKit::AddImage(rt, "panel", kPurpleRim);
        card->backgroundImage = UiKit::AddImage(UiKit::Fill(go, "Background", 6, 6, 6, 6), "panel", kPurple);

        // The card-wide button under everything else takes a tap anywhere on the card.
        engine::RectTransform& inv = UiKit::Fill(go, "CardButton");
        // The image is fully transparent and there to give the button an area to be touched. Its
        // place in the order matters: the visible buttons are created later and lie above it, so a
        // tap on one of them reaches that button first.
        UiKit::AddImage(inv, "white", Color(0, 0, 0, 0));
        card->invisibleBuyButton = inv.gameObject()->AddComponent<engine::PushButton>();

        engine::RectTransform& reward = UiKit::Fill(go, "Reward");
        card->rewardRect = &reward;
        engine::LabelStyle amount = theme.counter;
        amount.size = 52;
        // Builds an icon with an empty amount beside it and returns both the row and its text,
        // because the card needs the row to hide a reward and the text to fill it. Rows are 70
        // high and placed at 40 and -30, so they meet at 5, which is where the plus sign is
        // centred.
        auto rewardRow = [&](const char* name, const char* icon, float y) {
            engine::RectTransform& row = UiKit::Element(reward.gameObject(), name, {0.5f, 0.5f}, {0, y}, {210, 70});
            UiKit::Icon(row.gameObject(), "Icon", icon, {0, 0.5f}, {34, 0}, {60, 60});
            return std::pair{row.gameObject(), UiKit::Label(row.gameObject(), "Amount", "", {0.5f, 0.5f}, {30, 0},
                                                           {140, 66}, amount)};
        };
        auto [gems, gemsText] = rewardRow("Gems", "gem", 40);
        card->gemsRewardHolder = gems;
        card->gemsRewardText = gemsText;
        auto [coins, coinsText] = rewardRow("Coins", "coin", -30);
        card->coinsRewardHolder = coins;
        card->coinsRewardText = coinsText;
        card->rewardSeperator = UiKit::Label(reward.gameObject(), "Plus", "+", {0.5f, 0.5f}, {0, 5}, {60, 40},
                                             theme.small)->gameObject();
        // Piles of gems and coins by level: one, three and five icons.
        for (int level = 0; level < 3; ++level) {
            // Kind 0 is gems and 1 is coins, and both lists are filled in order of level, so index
            // 0 is the smallest pile. All the piles share one position and are left active, so the
            // card has to pick which one is seen.
            for (int kind = 0; kind < 2; ++kind) {
                engine::RectTransform& pile = UiKit::Element(reward.gameObject(), kind ? "CoinPile" : "GemPile",
                                                             {0.5f, 1}, {0, -36}, {200, 60});
                const int n = 1 + level * 2;
                // Centres the icons around the middle of the pile, 24 units apart, with every
                // second one raised by 10. Three icons get x = -24, 0, 24 and y = 0, 10, 0. Five
                // reach from -48 to 48, which with icons 50 wide makes 146 of the 200 units.
                for (int i = 0; i < n; ++i)
                    UiKit::Icon(pile.gameObject(), "Icon", kind ? "coin" : "gem", {0.5f, 0.5f},
                                {(i - (n - 1) * 0.5f) * 24.0f, static_cast<float>((i % 2) * 10)}, {50, 50});
                (kind ? card->coinPiles : card->gemPiles).emplace_back(pile.gameObject());
            }
        }
        card->gemsAndCoinsPile = UiKit::Element(reward.gameObject(), "MixedPile", {0.5f, 1}, {0, -36}, {200, 60})
                                     .gameObject();
        UiKit::Icon(card->gemsAndCoinsPile.get(), "Gem", "gem", {0.5f, 0.5f}, {-26, 0}, {54, 54});
        UiKit::Icon(card->gemsAndCoinsPile.get(), "Coin", "coin", {0.5f, 0.5f}, {26, 0}, {54, 54});

        // The boat of a boat offer.
        engine::RectTransform& boatArea = UiKit::Element(go, "BoatArea", {1, 0.5f}, {-200, 10}, {400, 300});
        // Fills an area that takes 400 units from the card's right edge, more than the 226 the
        // card is built with, so the boat part fits only a card that has been widened.
        engine::RectTransform& contents = UiKit::Fill(boatArea.gameObject(), "BoatContents");
        // Both fields lead to the same object: one is its rectangle, for placing it, the other the
        // object itself, for switching it on and off.
        card->boatContents = &contents;
        card->boatGraphics = contents.gameObject();
        engine::RectTransform& holder = UiKit::Element(contents.gameObject(), "BoatHolder", {0.5f, 0.5f}, {0, 20},
                                                       {380, 240});
        card->boatHolder = holder.gameObject();
        engine::ModelView* view = holder.gameObject()->AddComponent<engine::ModelView>();
        view->spinSpeed = 30.0f;
        view->lighting.color = Color(0.35f, 0.35f, 0.33f, 1);
        view->lighting.ambient = Color(0.8f, 0.8f, 0.84f, 1);
        engine::LabelStyle name = theme.heading;
        name.size = 46;
        name.alignment = engine::TextAnchor::MiddleLeft;
        card->boatNameText = UiKit::Label(go, "BoatName", "", {0, 1}, {210, -60}, {380, 70}, name);
        engine::LabelStyle power = theme.small;
        power.size = 28;
        power.alignment = engine::TextAnchor::MiddleLeft;
        card->powerDescription = UiKit::Label(go, "Power", "", {0, 1}, {210, -120}, {380, 50}, power);
        card->rewardBoatSeperator = UiKit::Label(go, "PlusBoat", "+", {0, 1}, {30, -60}, {40, 40}, theme.small)
                                        ->gameObject();

        // Where the button goes: under a small card, inside a wide one.
        engine::RectTransform& under = UiKit::Element(go, "UnderButton", {0.5f, 0}, {0, 10}, {200, 86}, {0.5f, 0});
        // UnderButton and InsideButton stay empty and only mark a place and size. The buttons
        // themselves are children of the separate Buttons holder, so moving that one rectangle
        // moves them all.
        card->underButtonRect = &under;
        engine::RectTransform& inside = UiKit::Element(go, "InsideButton", {0, 0}, {210, 30}, {300, 100}, {0.5f, 0});
        card->insideButtonRect = &inside;
        engine::RectTransform& buttons = UiKit::Element(go, "Buttons", {0.5f, 0}, {0, 10}, {200, 86});
        card->buttonHolder = &buttons;
        engine::ButtonStyle style = theme.positiveButton;
        style.label.size = 38;
        // Makes a button that takes up the whole holder, whichever of the two places the holder is
        // given. The free, video and gem buttons all come from here and cover one another, so only
        // one should be active at a time.
        auto fill = [&](const char* n, const engine::ButtonStyle& st, const std::string& text) {
            engine::PushButton* b = UiKit::Button(buttons.gameObject(), n, text, {0.5f, 0.5f}, {}, {200, 86}, st);
            auto* brt = b->GetComponent<engine::RectTransform>();
            brt->SetAnchors({0, 0}, {1, 1});
            // With anchors at opposite corners, sizeDelta is added to the parent's size, so it has
            // to be zero for an exact fit. If 200 x 86 were left in it, a holder of 300 x 100
            // would give a button of 500 x 186.
            brt->sizeDelta = {};
            return b;
        };
        card->freeButton = fill("Free", style, Word("FREE"));
        engine::ButtonStyle video = theme.secondaryButton;
        video.label.size = 34;
        card->watchAdButton = fill("Video", video, "");
        UiKit::Icon(card->watchAdButton->face->gameObject(), "Icon", "video", {0, 0.5f}, {32, 0}, {44, 44});
        engine::LabelStyle videoLabel = theme.small;
        videoLabel.bold = true;
        // The button's built-in label is left empty and this one used instead, shifted right to
        // clear the icon. On a face 200 wide the icon covers 10 to 54 and the text 65 to 191.
        card->watchAdText = UiKit::Label(card->watchAdButton->face->gameObject(), "Label", "", {0.5f, 0.5f}, {28, 0},
                                         {126, 56}, videoLabel);
        engine::ButtonStyle gems2 = theme.mainButton;
        gems2.label.size = 40;
        card->buyWithGemsButton = fill("BuyGems", gems2, "");
        card->gemIconImage = UiKit::Icon(card->buyWithGemsButton->face->gameObject(), "Gem", "gem", {0, 0.5f},
                                         {44, 0}, {60, 60});
        engine::LabelStyle priceStyle = theme.button;
        priceStyle.size = 44;
        card->gemsPriceText = UiKit::Label(card->buyWithGemsButton->face->gameObject(), "Price", "", {0.5f, 0.5f},
                                           {30, 0}, {200, 70}, priceStyle);
        engine::ButtonStyle tryStyle = theme.secondaryButton;
        tryStyle.label.size = 34;
        // Placed on the card and not in the Buttons holder, so it keeps its corner when the holder
        // moves and can appear together with the button that buys.
        card->tryNowButton = UiKit::Button(go, "TryNow", Word("TRY"), {1, 0}, {-90, 70}, {150, 80}, tryStyle);

        // The free gems' countdown and the mark that they are ready.
        engine::RectTransform& timer = UiKit::Element(go, "Timer", {0.5f, 0}, {0, 118}, {210, 44});
        // The timer's lower edge is at 118 - 22 = 96, exactly where the UnderButton place ends (10
        // + 86), so the countdown sits on top of the button without covering it. Change the two
        // heights together.
        UiKit::AddImage(timer, "bar", Color(0, 0, 0, 0.35f));
        UiKit::Icon(timer.gameObject(), "Clock", "clock", {0, 0.5f}, {24, 0}, {38, 38});
        engine::LabelStyle t = theme.small;
        t.size = 30;
        t.bold = true;
        card->timerText = UiKit::Label(timer.gameObject(), "Text", "", {0.5f, 0.5f}, {16, 0}, {160, 44}, t);
        card->timerHolder = timer.gameObject();
        engine::Image* ready = UiKit::Icon(go, "Ready", "circle", {1, 1}, {-14, -14}, {50, 50}, ::ui::kNegative);
        UiKit::Label(ready->gameObject(), "Label", "!", {0.5f, 0.5f}, {0, 2}, {46, 46}, theme.small);
        card->exclamationCircle = ready->gameObject();
        return go;
    });
}

}  // namespace

// Builds the store page: a dimmed backdrop, the panel, then a scaled area with the daily strip
// above the free offers. The card holders are left empty; the store receives the card template,
// the offer pool and the colour sets at the end and makes its cards from them.
void BuildStoreLayout(StoreScreen& store, const engine::UiKitTheme& theme, std::function<void()> onClose) {
    AddGameSprites();
    GameObject* s = store.gameObject();
    UiKit::Dim(s, theme.dim);
    engine::Image* panel = UiKit::Panel(s, "Panel", {0.5f, 0.5f}, {0, -20}, {980, 1500}, theme.panel);
    GameObject* p = panel->gameObject();
    store.title = UiKit::Label(p, "Title", Word("STORE"), {0.5f, 1}, {0, -90}, {700, 120}, theme.title);
    const float corner = 36 + ::ui::kTouchTarget / 2;
    CloseButton(p, theme, {1, 1}, {-corner, -corner}, "cross", std::move(onClose));

    // Everything below the title at the store's own scale: its cards are measured in it.
    engine::RectTransform& contents = UiKit::Element(p, "Contents", {0.5f, 1}, {0, -180}, {760, 1040}, {0.5f, 1});
    // Sizes below are in unscaled units. The 760 x 1040 area appears as 950 x 1300, which fits the
    // panel's width of 980 and, starting 180 below its top, ends 20 above its bottom edge at 1500.
    contents.transform().setLocalScale({1.25f, 1.25f, 1});
    store.storeContentsHolder = contents.gameObject();
    engine::LabelStyle heading = theme.heading;
    heading.size = 48;

    // The daily strip: two pages side by side, the day's offer on the first.
    engine::RectTransform& daily = UiKit::Element(contents.gameObject(), "Daily", {0.5f, 1}, {0, 0}, {760, 470},
                                                  {0.5f, 1});
    store.dailyOffersSection = &daily;
    UiKit::Label(daily.gameObject(), "Heading", Word("DAILY OFFER"), {0.5f, 1}, {0, -30}, {700, 60}, heading);
    engine::ScrollRect* strip = UiKit::ScrollView(daily.gameObject(), "Strip", {0.5f, 1}, {0, -250}, {760, 350}, false);
    // Clamped stops the strip at its first and last page, so it cannot be pulled past them.
    strip->movementType = engine::ScrollRect::MovementType::Clamped;
    store.dailyScrollRect = strip;
    engine::RectTransform* page = strip->content.get();
    // Two pages of 760, the width of the visible strip, so a scroll of 760 goes from one to the
    // other. The pages are placed by their centres, 380 and 1140 from the left; a third page would
    // need a wider content.
    page->sizeDelta = {1520, 350};
    engine::RectTransform& first = UiKit::Element(page->gameObject(), "Page1", {0, 0.5f}, {380, 0}, {760, 350});
    engine::RectTransform& cards = UiKit::Element(first.gameObject(), "DailyCards", {0.5f, 0.5f}, {}, {722, 321});
    store.dailyCardsHolder = &cards;
    engine::RectTransform& second = UiKit::Element(page->gameObject(), "Page2", {0, 0.5f}, {1140, 0}, {760, 350});
    engine::Image* teaser = UiKit::Panel(second.gameObject(), "Teaser", {0.5f, 0.5f}, {}, {722, 321}, theme.card);
    UiKit::Icon(teaser->gameObject(), "Boat", "boat", {0, 0.5f}, {130, 0}, {180, 180});
    engine::LabelStyle body = theme.body;
    body.bold = true;
    body.size = 40;
    UiKit::Label(teaser->gameObject(), "Text", Word("NEW OFFER EVERY VISIT"), {1, 0.5f}, {-240, 0}, {440, 200}, body);
    engine::RectTransform& dots = UiKit::Element(daily.gameObject(), "Pages", {0.5f, 0}, {0, 22}, {80, 24});
    auto* row = dots.gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 14;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    store.pageIconsHolder = dots.gameObject();
    // The template is itself a child of the row, so while active it takes a place among the dots.
    // Two dots need 22 + 14 + 22 = 58 of the row's 80 units; a third would need 94.
    engine::Image* dotTemplate = UiKit::Icon(dots.gameObject(), "PageTemplate", "circle", {0.5f, 0.5f}, {}, {22, 22});
    store.pageIconTemplate = dotTemplate;

    // Free gems and gems for a video, side by side.
    engine::RectTransform& free = UiKit::Element(contents.gameObject(), "Free", {0.5f, 1}, {0, -500}, {760, 480},
                                                 {0.5f, 1});
    store.freeOffersSection = &free;
    UiKit::Label(free.gameObject(), "Heading", Word("FREE GEMS"), {0.5f, 1}, {0, -30}, {700, 60}, heading);
    engine::RectTransform& freeCards = UiKit::Element(free.gameObject(), "FreeCards", {0.5f, 1}, {0, -80}, {760, 400},
                                                      {0.5f, 1});
    auto* freeRow = freeCards.gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    // Two cards of the built width take 226 + 60 + 226 = 512 of the 760 units and are centred.
    // Three would need 798 and no longer fit.
    freeRow->spacing = 60;
    freeRow->childAlignment = engine::TextAnchor::UpperCenter;
    store.freeCardsHolder = &freeCards;

    store.storeCardTemplate = StoreCardTemplate(theme);
    store.dailyOffers = DailyOfferPool();
    // Each entry ties a colour type to its two sprites and two colours, the face first and then
    // the rim. The sprites are the same throughout, so only the colours tell the sets apart.
    // Purple repeats what StoreCardTemplate paints on a new card.
    store.cardBackgrounds = {
        {"Blue", CardColorType::Blue, "panel", "panel", ::ui::kCard, ::ui::kSecondary},
        {"Purple", CardColorType::Purple, "panel", "panel", kPurple, kPurpleRim},
        {"Gold", CardColorType::Gold, "panel", "panel", Color::FromHex(0xB07A10), ::ui::kCoin},
        {"Gray", CardColorType::Gray, "panel", "panel", ::ui::kDisabledLip, ::ui::kDisabled},
    };
}

}  // namespace content
