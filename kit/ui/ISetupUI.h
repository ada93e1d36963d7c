#pragma once
// Contract of the UI modules below the UI root: set up once by the UIManager while it is created.
namespace kit {

class UIManager;

class ISetupUI {
public:
    virtual ~ISetupUI() = default;
    /// The UI root that set this module up (nullptr before Setup).
    virtual UIManager* GetUIManager() const = 0;
    /// Called once by the UI root when it is created.
    virtual void Setup(UIManager* uiManager) = 0;
};

}  // namespace kit
