#include "game/level/controller/engine_controller.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/level/controller/timer.h"
#include "game/level/controls/accel_liver.h"
#include "game/level/outside/outside_calls.h"
#include "game/level/review/run_recorder.h"
#include "game/level/stations/door_button.h"
#include "game/level/train/train_self_controll.h"
#include "game/level/train/train_sound.h"
#include "game/progression/local_text.h"
#include "game/progression/objective_pop_up.h"

namespace game {

// Sprites have no JSON form: content sets them in code, the report shows their names.
static std::vector<std::string> SpriteNames(const std::vector<engine::Sprite>& sprites) {
    std::vector<std::string> names;
    for (const auto& s : sprites) names.push_back(s.name);
    return names;
}

RR_REGISTER(EngineController) {
    r.Property<float>(
        "Accel", [](const EngineController& c) { return c.Controls.throttle(); },
        [](EngineController& c, float v) { c.Controls.SetThrottle(v); });
    r.Property<bool>(
        "Breaking", [](const EngineController& c) { return c.Controls.brake; },
        [](EngineController& c, bool v) { c.Controls.brake = v; });
    r.Field("AccelSlider", &EngineController::AccelSlider);
    r.Field("CurCamView", &EngineController::CurCamView);
    r.Field("CamPoses", &EngineController::CamPoses);
    r.Field("TrainOnTrack", &EngineController::TrainOnTrack);
    r.Computed("mouseOverUI", [](const EngineController&) { return EngineController::mouseOverUI; });
    r.Field("UIControlles", &EngineController::UIControlles);
    r.Field("ButtonsPanel", &EngineController::ButtonsPanel);
    r.Field("HUD", &EngineController::HUD);
    r.Field("DoorButton", &EngineController::DoorButton);
    r.Field("inAction", &EngineController::inAction);
    r.Field("DoorCanbeClosed", &EngineController::DoorCanbeClosed);
    r.Field("CamButton", &EngineController::CamButton);
    // One points lever: setting one side clears the other; clearing a side leaves the lever centred.
    r.Property<bool>(
        "LeftTurn", [](const EngineController& c) { return c.Controls.left(); },
        [](EngineController& c, bool v) {
            if (v) c.Controls.points = contract::Points::Left;
            else if (c.Controls.left()) c.Controls.points = contract::Points::None;
        });
    r.Property<bool>(
        "RightTurn", [](const EngineController& c) { return c.Controls.right(); },
        [](EngineController& c, bool v) {
            if (v) c.Controls.points = contract::Points::Right;
            else if (c.Controls.right()) c.Controls.points = contract::Points::None;
        });
    r.Field("SpeedLimitText", &EngineController::SpeedLimitText);
    r.Field("XPText", &EngineController::XPText);
    r.Field("SpeedText", &EngineController::SpeedText);
    r.Field("TimerText", &EngineController::TimerText);
    r.Field("msgText", &EngineController::msgText);
    r.Field("CanvasRef", &EngineController::CanvasRef);
    r.Field("curSpeedLimit", &EngineController::curSpeedLimit);
    r.Field("TotalXP", &EngineController::TotalXP);
    r.Field("Speed", &EngineController::Speed);
    r.Field("LevelStars", &EngineController::LevelStars);
    r.Field("maxXP", &EngineController::maxXP);
    r.Field("CurLevel", &EngineController::CurLevel);
    r.Field("TotalStations", &EngineController::TotalStations);
    r.Field("StationsReached", &EngineController::StationsReached);
    r.Field("TotalTime", &EngineController::TotalTime);
    r.Field("Scon", &EngineController::Scon);
    r.Field("CManager", &EngineController::CManager);
    r.Field("PausePanel", &EngineController::PausePanel);
    r.Field("State", &EngineController::State);
    r.Field("failTyepe", &EngineController::failTyepe);
    r.Field("SpotCam", &EngineController::SpotCam);
    r.Field("TurnIndicators", &EngineController::TurnIndicators);
    r.Computed("allCamSprites", [](const EngineController& c) { return SpriteNames(c.allCamSprites); });
    r.Field("CamBtn", &EngineController::CamBtn);
    r.Property<bool>(
        "soundingHorn", [](const EngineController& c) { return c.Controls.horn; },
        [](EngineController& c, bool v) { c.Controls.horn = v; });
    r.Field("Trains", &EngineController::Trains);
    r.Field("SelectedTrain", &EngineController::SelectedTrain);
    r.Field("time", &EngineController::time);
    r.Field("TrainStarted", &EngineController::TrainStarted);
    r.Field("AccelHelp", &EngineController::AccelHelp);
    r.Field("SwipeHelp", &EngineController::SwipeHelp);
    r.Field("BrakeHelp", &EngineController::BrakeHelp);
    r.Field("TurnHelp", &EngineController::TurnHelp);
    r.Field("CameraHelp", &EngineController::CameraHelp);
    r.Field("DoorHelp1", &EngineController::DoorHelp1);
    r.Field("DoorHelp2", &EngineController::DoorHelp2);
    r.Field("Combo1", &EngineController::Combo1);
    r.Field("Combo2", &EngineController::Combo2);
    r.Field("HornXP", &EngineController::HornXP);
    r.Field("SignalHelpr", &EngineController::SignalHelpr);
    r.Field("TrainsPaarent", &EngineController::TrainsPaarent);
    r.Computed("DoorSprites", [](const EngineController& c) { return SpriteNames(c.DoorSprites); });
    r.Field("SelTrain", &EngineController::SelTrain);
    r.Field("SavePannel", &EngineController::SavePannel);
    r.Field("SavePoint", &EngineController::SavePoint);
    r.Field("BackUpTrain", &EngineController::BackUpTrain);
    r.Field("GameStarted", &EngineController::GameStarted);
    r.Field("PauseButton", &EngineController::PauseButton);

    r.Op("AssignCurLevel", &EngineController::AssignCurLevel);
    r.Op("StartTest", &EngineController::StartTest);
    r.Op("updateXP", &EngineController::updateXP);
    r.Op("updateSpeedLimit", &EngineController::updateSpeedLimit);
    r.Op("hideMsg", &EngineController::hideMsg);
    r.Op("ShowUI", &EngineController::ShowUI);
    r.Op("HideUI", &EngineController::HideUI);
    r.Op("UpdateCamIndex", &EngineController::UpdateCamIndex);
    r.Op("LockCam", &EngineController::LockCam);
    r.Op("UnlockCam", &EngineController::UnlockCam);
    r.Op("StationArrived", &EngineController::StationArrived);
    r.Op("BeforeFinalStation", &EngineController::BeforeFinalStation);
    r.Op("MakeIngame", &EngineController::MakeIngame);
    r.Op("FuelStationArrived", &EngineController::FuelStationArrived);
    r.Op("LevelCompleted", &EngineController::LevelCompleted);
    r.Op("FinishAction", &EngineController::FinishAction);
    r.Op("CheckForTrainStart", &EngineController::CheckForTrainStart);
    r.Op("PlayPlayAreaRrSound", &EngineController::PlayPlayAreaRrSound);
    r.Op("HornSound", &EngineController::HornSound);
    r.Op("HornAction", &EngineController::HornAction);
    r.Op("BreakSound", &EngineController::BreakSound);
    r.Op("HaltBreak", &EngineController::HaltBreak);
    r.Op("StopBreakSound", &EngineController::StopBreakSound);
    r.Op("ReleaseBreak", &EngineController::ReleaseBreak);
    r.Op("PauseGame", &EngineController::PauseGame);
    r.Op("Replay", &EngineController::Replay);
    r.Op("Exit", &EngineController::Exit);
    r.Op("RestartLevel", &EngineController::RestartLevel);
    r.Op("StartFromSavePoint", &EngineController::StartFromSavePoint);
    r.Op("Crashed", &EngineController::Crashed);
    r.Op("TimeOut", &EngineController::TimeOut);
    r.Op("WrongStation", &EngineController::WrongStation);
    r.Op("ShowDoorButton", &EngineController::ShowDoorButton);
    r.Op("HideDoorButton", &EngineController::HideDoorButton);
    r.Op("DoorButtonAction", &EngineController::DoorButtonAction);
    r.Op("DoorHelp", &EngineController::DoorHelp);
    r.Op("indicateTurn", &EngineController::indicateTurn);
    r.Op("hideIndicators", &EngineController::hideIndicators);
    r.Op("turnLeft", &EngineController::turnLeft);
    r.Op("resetTurns", &EngineController::resetTurns);
    r.Op("ShowBrakeHelp", &EngineController::ShowBrakeHelp);
    r.Op("ShowCamHelp", &EngineController::ShowCamHelp);
    r.Op("ShowHornHelp", &EngineController::ShowHornHelp);
    r.Op("ShowSwipeHelp", &EngineController::ShowSwipeHelp);
    r.Op("HornXPHelp", &EngineController::HornXPHelp);
    r.Op("SignalHelp", &EngineController::SignalHelp);
    r.Op("ShowTurnHelp", &EngineController::ShowTurnHelp);
    r.Op("HideOtherHelps", &EngineController::HideOtherHelps);
    r.Op("ShowHelp", &EngineController::ShowHelp);
}

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetShown(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// Rewinds a camera path to its start and plays it.
void ReplayPath(CameraManager* cm, size_t index) {
    if (!cm || cm->ActionCamAnim.size() <= index) return;
    if (engine::CameraPathAnimator* path = cm->ActionCamAnim[index]) {
        path->Seek(0);
        path->Play();
    }
}

}  // namespace

// ---- set-up ----

void EngineController::Awake() {
    SetShown(UIControlles, false);

    Trains.clear();
    if (engine::GameObject* parent = engine::GameObject::Find("PlayerTrains")) {
        TrainsPaarent = parent;
        for (engine::Transform* child : parent->transform()->children()) Trains.push_back(child->gameObject());
    } else {
        engine::Debug::LogError("EngineController: no \"PlayerTrains\" in the scene");
    }

    outside::StopMusic();
    CurCamView = CamView::FreeOrbit;
    outside::FadeIn();

    CurLevel = AssignCurLevel();
    const int entry = CurLevel - 1;
    ObjectivePopUp* table = ObjectivePopUp::instance.get();
    if (table && entry >= 0 && entry < int(table->TotalTime.size()) && entry < int(table->TotalStops.size())) {
        TotalTime = table->TotalTime[entry];
        TotalStations = table->TotalStops[entry];
    } else {
        engine::Debug::LogError("EngineController: the level table has no entry for level " +
                                std::to_string(CurLevel));
    }

    engine::Time::SetTimeScale(1);
    Controls.horn = false;
    instance = this;

    SelTrain = engine::PlayerPrefs::GetInt("SelTrain");
    if (!Trains.empty()) {
        // A store without a train choice (or a number without a train) drives train 1 rather than
        // reaching past the list.
        int index = SelTrain - 1;
        if (index < 0 || index >= int(Trains.size())) {
            engine::Debug::LogError("EngineController: no train " + std::to_string(SelTrain) +
                                    " under PlayerTrains; driving train 1");
            index = 0;
        }
        TrainOnTrack = Trains[size_t(index)];
    }
    if (engine::GameObject* train = TrainOnTrack) {
        // Copied while still inactive, so the spare stays asleep until a save-point restart.
        BackUpTrain = engine::Instantiate(train, train->transform()->parent());
        train->SetActive(true);
    }

    DoorCanbeClosed = false;
    State = Gamestate::Active;
    instance = this;

    if (engine::GameObject* train = TrainOnTrack) {
        Scon = train->GetComponent<TrainSelfControll>();
        CManager = train->GetComponent<CameraManager>();
    }

    if (Timer* clock = GetComponent<Timer>()) clock->startTimer(float(TotalTime));

    Invoke("StartTest", 1);
}

void EngineController::Start() {
    // A finger's (or a key's, a pad's) move of the on-screen slider sets the throttle, in every view.
    if (engine::Slider* slider = AccelSlider.get()) {
        engine::Handle<EngineController> self(this);
        sliderListener_ = slider->onValueChanged.AddListener([self](float value) {
            if (EngineController* me = self.get()) me->Controls.SetThrottle(value);
        });
    }
    TotalXP = 0;
    LevelStars = 0;
    curSpeedLimit = 50;
    SetText(XPText, std::to_string(TotalXP));
    SetText(SpeedLimitText, std::to_string(curSpeedLimit));
    mouseOverUI = false;
    if (CurLevel == 1 && Scon) Scon->AccelHelper3D(true);
    SetShown(SpotCam, false);
    outside::RequestInterstitial();
    outside::RequestRewardedVideoAd();
    outside::SendAnalytics("InGame:Start");
}

void EngineController::OnDestroy() {
    if (engine::Slider* slider = AccelSlider.get(); slider && sliderListener_) slider->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = 0;
    instance.KeepCopyOf(this);
}

int EngineController::AssignCurLevel() {
    const std::string name = engine::SceneManager::GetActiveScene().name;
    int level = 0;
    if (name.size() > 5) {
        const char* first = name.data() + 5;
        const char* last = name.data() + name.size();
        auto [ptr, ec] = std::from_chars(first, last, level);
        if (ec != std::errc() || ptr != last) level = 0;
    }
    if (level == 0) engine::Debug::LogError("EngineController: no level number in the scene name \"" + name + "\"");
    return level;
}

void EngineController::StartTest() { GameStarted = true; }

// ---- every frame ----

void EngineController::Update() {
    // The slider writes the throttle itself when it is moved (AccelSlider), in every view.
    if (CurCamView == CamView::DriveView) AccelLiver::enabled = true;
}

void EngineController::LateUpdate() {
    // Once the level has ended there is nothing left to pause.
    if (HasEnded() && PauseButton && PauseButton->activeSelf()) PauseButton->SetActive(false);
    if (!Scon) return;
    Speed = int(Scon->CurSpeed);
    const int top = int(Scon->MaxSpeed);
    if (Speed >= top - 2) Speed = top;
    if (SpeedText) {
        SpeedText->text = std::to_string(Speed);
        SpeedText->color = Speed > curSpeedLimit ? kRed : kYellow;
    }
}

// ---- XP, limit and banner ----

void EngineController::updateXP(int xp) {
    TotalXP = std::max(0, TotalXP + xp);
    SetText(XPText, std::to_string(TotalXP));
}

void EngineController::ScoreXP(int xp, const std::string& key, const std::string& english) {
    updateXP(xp);
    std::string text = LocalText(key, english);
    const std::string amount = (xp >= 0 ? "+" : "") + std::to_string(xp) + "XP";
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, amount);
    else text = amount + " " + text;
    ShowMsg(text, xp < 0);
}

void EngineController::updateSpeedLimit(int limit) {
    curSpeedLimit = limit;
    SetText(SpeedLimitText, std::to_string(curSpeedLimit));
}

void EngineController::ShowMsg(const std::string& text, bool isNegative) {
    if (!msgText) return;
    engine::GameObject* banner = msgText->gameObject();
    glm::vec3 target = banner->transform()->position();
    if (CanvasRef) {
        banner->transform()->SetPosition(CanvasRef->transform()->position());
        // 30 units of the anchor's own space, which is canvas units for an unscaled anchor.
        target = CanvasRef->transform()->TransformPoint(glm::vec3(0.0f, 30.0f, 0.0f));
    }
    msgText->text = text;
    msgText->color = isNegative ? kRed : kWhite;
    banner->SetActive(true);
    engine::Tweens::MoveTo(banner, target, {.time = 1, .ease = engine::Ease::InOutSine});
    Invoke("hideMsg", 1.1f);
}

void EngineController::hideMsg() {
    if (!msgText) return;
    engine::GameObject* banner = msgText->gameObject();
    engine::Tweens::Stop(banner);
    banner->SetActive(false);
}

void EngineController::ShowUI() { SetShown(HUD, true); }
void EngineController::HideUI() { SetShown(HUD, false); }

// ---- camera button ----

void EngineController::UpdateCamIndex() {
    if (engine::Time::timeScale() <= 0) return;
    const int next = int(CurCamView) < 8 ? int(CurCamView) + 1 : 0;
    CurCamView = CamView(next);
    ShowNextCamIcon();
    if (TrainOnTrack) TrainOnTrack->SendMessage("SetCam");
    FitControlsToView();
}

// The button shows the view the next press selects.
void EngineController::ShowNextCamIcon() {
    const int now = int(CurCamView);
    const size_t icon = now < 8 ? size_t(now + 1) : 0;
    if (CamBtn && icon < allCamSprites.size()) CamBtn->sprite = allCamSprites[icon];
}

// The controls of the view now chosen, however it was chosen (camera button, station approach,
// hand-back after a stop). In the cab the lever takes the current throttle and is live; the
// on-screen panel stays live in every view and shows the same throttle, so a view forced on the
// driver never leaves a control on the screen that does nothing.
void EngineController::FitControlsToView() {
    if (CurCamView == CamView::DriveView) {
        if (TrainOnTrack) TrainOnTrack->BroadcastMessage("RepositionLiver");
    } else {
        AccelLiver::enabled = false;
    }
    // Not while a shot that hides the HUD plays; its hand-back fits the controls again.
    if (!HUD || HUD->activeSelf()) SetShown(UIControlles, true);
    if (AccelSlider) AccelSlider->SetValueWithoutNotify(Controls.throttle());
}

void EngineController::LockCam() {
    if (CurCamView != CamView::DriveView) {
        CurCamView = CamView::DriveView;
        ShowNextCamIcon();
        if (TrainOnTrack) TrainOnTrack->SendMessage("SetCam");
        // The way into the cab the camera button takes, so the lever's first grab takes the
        // throttle where it is.
        FitControlsToView();
    }
    // After "SetCam", which shows the camera button again with the player's view.
    SetShown(CamButton, false);
}

void EngineController::UnlockCam() { SetShown(CamButton, true); }

// ---- stations ----

void EngineController::StationArrived(engine::GameObject* Spot) {
    if (inAction) return;
    RunRecorder::StationStop(Spot);
    Controls.brake = true;
    Controls.SetThrottle(0);
    if (TrainOnTrack) TrainOnTrack->BroadcastMessage("FreezTrain");
    StationsReached += 1;
    if (StationsReached < TotalStations) {
        outside::ShowInterstialAd();
        BeforeFinalStation();
        if (Spot) Spot->SetActive(false);
    } else {
        State = Gamestate::LevelCompleted;
        Invoke("LevelCompleted", 5);
        ReplayPath(CManager, 0);
        if (CManager) CManager->DropAction();
        inAction = true;
        if (Spot) Spot->SetActive(false);
        outside::StopPlayAreaSound();
    }
}

void EngineController::BeforeFinalStation() {
    ReplayPath(CManager, 0);
    if (CManager) CManager->PickupAction();
    inAction = true;
    Invoke("MakeIngame", 4);
}

void EngineController::MakeIngame() {}

void EngineController::FuelStationArrived(engine::GameObject* Spot) {
    if (inAction) return;
    Controls.brake = true;
    Controls.SetThrottle(0);
    if (TrainOnTrack) TrainOnTrack->BroadcastMessage("FreezTrain");
    if (Spot) Spot->SetActive(false);
}

int EngineController::StarsFor(int xp, int maxXp) {
    if (maxXp >= 3) return std::clamp(xp / (maxXp / 3), 0, 3);
    // Below 3 the per-star step would be 0: count the targets the map shows instead
    // (maxXP / 3, maxXP * 2 / 3, maxXP), which are the same thresholds wherever both apply.
    const int m = std::max(0, maxXp);
    return int(xp >= m / 3) + int(xp >= m * 2 / 3) + int(xp >= m);
}

void EngineController::LevelCompleted() {
    const int entry = CurLevel - 1;
    if (entry >= 0 && entry < int(maxXP.size())) {
        LevelStars = StarsFor(TotalXP, maxXP[size_t(entry)]);
    } else {
        engine::Debug::LogError("EngineController: maxXP has no entry for level " + std::to_string(CurLevel));
        LevelStars = 0;
    }
    engine::Debug::Log("Stars " + std::to_string(LevelStars) + " xp " + std::to_string(TotalXP));
    RunRecorder::Ended(true);
    engine::SceneManager::LoadScene("LevelComplete");
}

void EngineController::FinishAction() {
    StartCoroutine(CheckForTrainStart());
    inAction = false;
    SetShown(UIControlles, true);
    ShowUI();
    if (TrainOnTrack) {
        TrainOnTrack->SendMessage("SetCam");
        TrainOnTrack->BroadcastMessage("unFreezTrain");
        TrainOnTrack->SendMessage("FinishAction");
    }
    FitControlsToView();
    if (CurLevel == 1 && engine::PlayerPrefs::GetInt("AccelPopUpShown") == 0) Invoke("ShowHelp", 1);
    if (StationsReached != 0 && StationsReached < TotalStations) ShowMsg("More Passengers are waiting", false);
}

engine::Routine EngineController::CheckForTrainStart() {
    while (!TrainStarted) {
        if (Controls.throttle() > 0) {
            TrainStarted = true;
            if (TrainSound* sound = TrainSound::instance.get(); sound && TrainSound::instance.isLive())
                sound->StartMovingSound();
            SetShown(AccelHelp, false);
            break;
        }
        co_await engine::NextFrame();
    }
}

void EngineController::PlayPlayAreaRrSound() { outside::PlayPlayAreaSound(); }

// ---- horn and brake ----

void EngineController::HornSound() { outside::PlaySoundEffect(0); }
void EngineController::HornAction(bool hold) { Controls.horn = hold; }
void EngineController::BreakSound() {}

// The brake button brakes at any throttle, coasting too: it takes the throttle off and holds
// until the button is let go (ReleaseBreak) or, as the cab's handle does, any touch is lifted.
void EngineController::HaltBreak() {
    outside::PlaySoundEffect(1);
    Controls.SetThrottle(0);
    Controls.brake = true;
    if (AccelSlider) AccelSlider->SetValueWithoutNotify(0);
}

void EngineController::ReleaseBreak() { Controls.brake = false; }

void EngineController::StopBreakSound() { outside::StopEffectsSource(); }

// ---- pause and leaving ----

// Resuming gives back what pausing found: the time scale (a crash's slow motion, a help
// pop-up's freeze) and the state. A level that has ended is not paused, and nothing here moves
// its state away from the end.
void EngineController::PauseGame(bool pause) {
    if (pause) {
        if (State == Gamestate::Paused || HasEnded()) return;
        resumeTimeScale_ = engine::Time::timeScale();
        resumeState_ = State;
        SetShown(PausePanel, true);
        engine::Time::SetTimeScale(0);
        State = Gamestate::Paused;
        return;
    }
    SetShown(PausePanel, false);
    if (State != Gamestate::Paused) return;
    engine::Time::SetTimeScale(resumeTimeScale_);
    State = resumeState_;
}

bool EngineController::HasEnded() const {
    return State == Gamestate::LevelCompleted || State == Gamestate::LevelFailed;
}

void EngineController::Replay() {
    engine::Time::SetTimeScale(1);
    outside::SetLoadingTarget(engine::SceneManager::GetActiveScene().name);
    engine::SceneManager::LoadScene("Loading");
}

void EngineController::Exit() {
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene("Menu");
}

void EngineController::RestartLevel() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name); }

void EngineController::StartFromSavePoint() {
    if (!BackUpTrain) {
        engine::Debug::LogError("EngineController: no spare train to restart from");
        return;
    }
    // The old train goes for good: deactivated, its repeating calls (the speed-tracking sound
    // among them) would go on running on it.
    if (engine::GameObject* old = TrainOnTrack) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    engine::GameObject* train = engine::Instantiate(BackUpTrain, BackUpTrain->transform()->parent());
    TrainOnTrack = train;
    Scon = train->GetComponent<TrainSelfControll>();
    CManager = train->GetComponent<CameraManager>();
    if (SavePoint) train->transform()->SetPositionAndRotation(SavePoint->position(), SavePoint->rotation());
    train->SetActive(true);
    // The fresh train waits for the driver: no throttle left over from the run that went wrong.
    Controls.SetThrottle(0);
    Controls.brake = false;
    if (AccelSlider) AccelSlider->SetValueWithoutNotify(0);
    engine::Time::SetTimeScale(1);
    if (engine::GameObject* actionCamera = engine::GameObject::Find("ActionCamera")) actionCamera->SetActive(false);
    SetShown(SavePannel, false);
}

// ---- failures ----

void EngineController::Crashed() {
    failTyepe = FailType::Crashed;
    RunRecorder::Ended(false);
    engine::SceneManager::LoadScene("LevelFail");
}

void EngineController::TimeOut() {
    failTyepe = FailType::TimeOut;
    RunRecorder::Ended(false);
    engine::SceneManager::LoadScene("LevelFail");
}

void EngineController::WrongStation() {
    failTyepe = FailType::WrongStation;
    RunRecorder::Ended(false);
    engine::SceneManager::LoadScene("LevelFail");
}

// ---- door button (the stations' logic) ----

void EngineController::ShowDoorButton() { door_button::ShowDoorButton(*this); }
void EngineController::HideDoorButton() { door_button::HideDoorButton(*this); }
void EngineController::DoorButtonAction() { door_button::DoorButtonAction(*this); }
void EngineController::DoorHelp(bool open) { door_button::DoorHelp(*this, open); }

// ---- points lever ----

void EngineController::indicateTurn(bool isLeft) {
    const size_t which = isLeft ? 0 : 1;
    if (which < TurnIndicators.size()) SetShown(TurnIndicators[which], true);
    Invoke("hideIndicators", 4);
}

void EngineController::hideIndicators() {
    for (auto& indicator : TurnIndicators) SetShown(indicator, false);
}

void EngineController::turnLeft(bool isLeft) { Controls.points = isLeft ? contract::Points::Left : contract::Points::Right; }

void EngineController::resetTurns() { Controls.points = contract::Points::None; }

// ---- help pop-ups ----

void EngineController::ShowSwipeHelp() {
    if (CurCamView != CamView::DriveView) SetShown(SwipeHelp, true);
}

void EngineController::ShowBrakeHelp() {
    if (CurCamView == CamView::DriveView) return;
    engine::Time::SetTimeScale(0);
    SetShown(BrakeHelp, true);
}

void EngineController::ShowCamHelp() { SetShown(CameraHelp, true); }

void EngineController::ShowTurnHelp() {
    if (CurCamView == CamView::DriveView) return;
    engine::Time::SetTimeScale(0);
    SetShown(TurnHelp, true);
}

void EngineController::HornXPHelp() {
    engine::Time::SetTimeScale(0);
    SetShown(HornXP, true);
}

void EngineController::SignalHelp() {
    engine::Debug::Log("Signal Help");
    SetShown(SignalHelpr, true);
    engine::Time::SetTimeScale(0);
}

void EngineController::ShowHornHelp() {}

void EngineController::HideOtherHelps() {
    SetShown(SwipeHelp, false);
    SetShown(AccelHelp, false);
}

void EngineController::ShowHelp() {
    SetShown(AccelHelp, true);
    engine::PlayerPrefs::SetInt("AccelPopUpShown", 1);
}

}  // namespace game
