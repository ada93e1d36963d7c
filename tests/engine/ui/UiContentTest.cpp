/*
 * Checks how UI components are built from authored JSON and sprite files in a scratch folder. Each
 * test writes its content to disk. Two then load a prefab by name through the asset store and
 * instantiate it, and look at the resulting components or at the problems the store collected. The
 * third builds its objects in code and sizes an image from the sprite file. The shared fixture
 * wires the type registry, the engine, the store and the UI system together before each test body
 * runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/AssetStore.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/ScratchFolderTest.h"

using namespace engine;

namespace {

// A menu as content would author it: a canvas, a faded panel, a button that clicks another, a slider.
const char* kMenu =
    R"({"name": "Menu", "components": [{"type": "Canvas", "matchWidthOrHeight": 1, "sortingOrder": 2}],
 "children": [
  {"name": "Panel", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]},
     {"type": "CanvasGroup", "alpha": 0.5, "interactable": false},
     {"type": "Image", "color": "#FF000080", "cornerRadius": 16}],
   "children": [
     {"name": "Play", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 120]},
        {"type": "Image", "sprite": "sprites/play.png"},
        {"type": "Button", "targetGraphic": "Menu/Panel/Play#Image",
         "colors": {"pressedColor": [0.5, 0.5, 0.5, 1], "fadeDuration": 0},
         "onClick": [{"target": "Menu/Panel/Other#Button", "method": "Click"}]}],
      "children": [{"name": "Caption", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "Play", "fontSize": 60, "alignment": "UpperRight", "font": "fonts/Bold.ttf"}]}]},
     {"name": "Other", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
     {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image"},
        {"type": "Slider", "fillRect": "Menu/Panel/Volume/Fill#RectTransform", "value": 0.25, "direction": "BottomToTop"}],
      "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]})";

class UiContentTest : public ScratchFolderTest {
protected:
    UiContentTest() : ScratchFolderTest("ui-content") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        std::filesystem::create_directories(dir / "prefabs");
        std::filesystem::create_directories(dir / "sprites");
        // The types are registered before the store receives the registry, so they are known by
        // the time a test loads a prefab.
        RegisterEngineTypes(registry);
        assets = &engine.AddSystem<AssetStore>(dir.string(), registry);
        // The inner call is evaluated first, so the touch input exists before the UI system is
        // given its pointer.
        ui = &engine.GetOrAddSystem<UISystem>(&engine.GetOrAddSystem<TouchInput>());
    }

    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, while the registry that was handed to its store is still alive.
    TypeRegistry registry;
    Engine engine;
    AssetStore* assets = nullptr;
    UISystem* ui = nullptr;
    LogCapture log;
};

TEST_F(UiContentTest, AuthoredUiFieldsAndReferencesAreReadByName) {
    Write("prefabs/Menu.json", kMenu);
    Write("sprites/play.png", "");  // content only checks that the files exist
    std::filesystem::create_directories(dir / "fonts");
    Write("fonts/Bold.ttf", "");
    Prefab* prefab = assets->LoadPrefab("Menu");
    ASSERT_NE(prefab, nullptr);
    GameObject* menu = prefab->Instantiate();
    ASSERT_NE(menu, nullptr);
    // Adds a failure for each collected problem without stopping, so one run lists them all before
    // the field checks below.
    for (auto& p : assets->Problems()) ADD_FAILURE() << p.ToString();

    auto* canvas = menu->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1.0f);
    EXPECT_EQ(canvas->sortingOrder, 2);
    GameObject* panel = &menu->transform().Find("Panel")->gameObject();
    EXPECT_EQ(panel->GetComponent<RectTransform>()->sizeDelta, Vector2(-40, -40));
    EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->interactable);
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502, not exactly one half.
    EXPECT_NEAR(panel->GetComponent<Image>()->color.a, 128.0f / 255.0f, 1e-6f);
    GameObject* play = &panel->transform().Find("Play")->gameObject();
    auto* button = play->GetComponent<Button>();
    // "Menu/Panel/Play#Image" is an object path from the prefab's root, then a component type.
    // Comparing pointers proves that it resolved to the image of this very instance.
    EXPECT_EQ(button->targetGraphic.Get(), play->GetComponent<Image>());
    EXPECT_FLOAT_EQ(button->colors.pressedColor.r, 0.5f);
    EXPECT_FLOAT_EQ(button->colors.highlightedColor.r, 0.96f) << "fields not set keep their defaults";
    EXPECT_EQ(play->GetComponent<Image>()->sprite.path, "sprites/play.png");
    auto* caption = play->transform().Find("Caption")->gameObject().GetComponent<Text>();
    EXPECT_EQ(caption->text, "Play");
    EXPECT_EQ(caption->alignment, TextAlignment::UpperRight);
    EXPECT_EQ(caption->font.path, "fonts/Bold.ttf");
    auto* slider = panel->transform().Find("Volume")->gameObject().GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(slider->direction, Slider::Direction::BottomToTop);
    ASSERT_TRUE(slider->fillRect);
    // Fill has no authored anchors, so the 0.25 comes from the slider's value, and it lands on y
    // because the direction is vertical.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.y, 0.25f);

    // The authored click reaches the other button; the panel's group keeps both from clicking until
    // it is made interactable.
    int otherClicks = 0;
    // The listener holds a reference to the local counter, so the button must not be clicked after
    // this test body returns.
    panel->transform().Find("Other")->gameObject().GetComponent<Button>()->OnClick.Add(
        [&] { ++otherClicks; });
    button->Click();
    EXPECT_EQ(otherClicks, 0);
    panel->GetComponent<CanvasGroup>()->interactable = true;
    button->Click();
    EXPECT_EQ(otherClicks, 1);
}

// The header's byte count is passed explicitly because the data contains zero bytes, where a plain
// C string would end. It adds up as 8 for the signature, 8 for length and tag, and 8 for the two
// sizes, 24 in all.
TEST_F(UiContentTest, NativeSizeComesFromTheSpriteFileHeader) {
    // Signature, IHDR length and tag, then width 64 and height 32, big-endian: all a size needs.
    Write("sprites/icon.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x20", 24));
    Write("sprites/broken.png", "not a picture");
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* icon = engine.CreateObject("Icon", &root->transform());
    auto* rt = icon->AddComponent<RectTransform>();
    auto* image = icon->AddComponent<Image>();

    EXPECT_FALSE(image->SetNativeSize()) << "no sprite";
    image->sprite = SpritePath{"sprites/icon.png"};
    EXPECT_TRUE(image->SetNativeSize());
    EXPECT_EQ(rt->GetRect().Size(), Vector2(64, 32));

    // A size no sprite here has, so the check after the loop shows whether a failed call wrote to
    // it.
    rt->sizeDelta = {1, 1};
    // The first file exists but lacks the PNG signature; the second was never written. Both must
    // fail in the same way.
    for (const char* bad : {"sprites/broken.png", "sprites/missing.png"}) {
        image->sprite = SpritePath{bad};
        EXPECT_FALSE(image->SetNativeSize()) << bad;
        // The log has to name the image by its path in the hierarchy as well as the sprite, so
        // that the author can find it.
        EXPECT_TRUE(log.Contains(std::string("Image 'Canvas/Icon': no native size for sprite '") + bad))
            << bad;
    }
    EXPECT_EQ(rt->sizeDelta, Vector2(1, 1));
}

TEST_F(UiContentTest, AWrongUiFieldIsReportedWithItsPlace) {
    Write("prefabs/Bad.json", R"({"name": "Bad", "components": [{"type": "Text", "alignment": "Middle"}]})");
    Prefab* prefab = assets->LoadPrefab("Bad");
    // The test leaves open whether the bad value stops the load or only shows up on instantiation:
    // a null prefab is skipped, and problems from either step are gathered below.
    if (prefab) prefab->Instantiate();
    // Joined into one string, which serves both the searches and the failure messages. The three
    // searches are independent, so the file, field and value need not share one entry.
    std::string problems;
    for (auto& p : assets->Problems()) problems += p.ToString() + "\n";
    EXPECT_NE(problems.find("prefabs/Bad.json"), std::string::npos) << problems;
    EXPECT_NE(problems.find("alignment"), std::string::npos) << problems;
    EXPECT_NE(problems.find("Middle"), std::string::npos) << problems;
}

}  // namespace
