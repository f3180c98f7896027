#pragma once
// The level controller on "GameManager": sets the level up, holds the driver's throttle and brake,
// the points flags, the XP, the camera view and the level state, keeps the head-up display and
// routes every ending to its scene.
//
// Its result (LevelStars, TotalXP, CurLevel, failTyepe) is read by the result screens after the
// level scene has closed: OnDestroy leaves a copy behind in `instance` for them.
#include <string>
#include <vector>

#include "contract/driver_controls.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/static_instance.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/cameras/camera_manager.h"
#include "game/level/controller/level_enums.h"
#include "game/level/train/train_self_controll.h"

namespace game {

class EngineController : public engine::MonoBehaviour {
    RR_COMPONENT(EngineController, engine::MonoBehaviour)
public:
    // The throttle demand (`Accel`), the brake (`Breaking`), the points lever (`LeftTurn`,
    // `RightTurn`) and the horn (`soundingHorn`): every control writes this one record and the
    // train reads it. The class table keeps those names for messages, builders and scenarios.
    contract::DriverControls Controls;
    static inline engine::StaticInstance<EngineController> instance;
    engine::Handle<engine::Slider> AccelSlider;
    CamView CurCamView = CamView::EndCam;
    std::vector<engine::Handle<engine::Transform>> CamPoses;
    engine::Handle<engine::GameObject> TrainOnTrack;
    static inline bool mouseOverUI = false;
    engine::Handle<engine::GameObject> UIControlles;
    engine::Handle<engine::GameObject> ButtonsPanel;
    engine::Handle<engine::GameObject> HUD;
    engine::Handle<engine::GameObject> DoorButton;
    bool inAction = false;
    bool DoorCanbeClosed = false;
    engine::Handle<engine::GameObject> CamButton;
    engine::Handle<engine::Text> SpeedLimitText;
    engine::Handle<engine::Text> XPText;
    engine::Handle<engine::Text> SpeedText;
    engine::Handle<engine::Text> TimerText;
    engine::Handle<engine::Text> msgText;
    engine::Handle<engine::GameObject> CanvasRef;
    int curSpeedLimit = 0;
    int TotalXP = 0;
    int Speed = 0;
    int LevelStars = 0;
    std::vector<int> maxXP;
    int CurLevel = 0;
    int TotalStations = 0;
    int StationsReached = 0;
    int TotalTime = 1000;
    engine::Handle<TrainSelfControll> Scon;
    engine::Handle<CameraManager> CManager;
    engine::Handle<engine::GameObject> PausePanel;
    Gamestate State = Gamestate::Active;
    FailType failTyepe = FailType::TimeOut;
    engine::Handle<engine::GameObject> SpotCam;
    std::vector<engine::Handle<engine::GameObject>> TurnIndicators;
    std::vector<engine::Sprite> allCamSprites;
    engine::Handle<engine::Image> CamBtn;
    std::vector<engine::Handle<engine::GameObject>> Trains;
    int SelectedTrain = 1;
    int time = 0;
    bool TrainStarted = false;
    engine::Handle<engine::GameObject> AccelHelp;
    engine::Handle<engine::GameObject> SwipeHelp;
    engine::Handle<engine::GameObject> BrakeHelp;
    engine::Handle<engine::GameObject> TurnHelp;
    engine::Handle<engine::GameObject> CameraHelp;
    engine::Handle<engine::GameObject> DoorHelp1;
    engine::Handle<engine::GameObject> DoorHelp2;
    engine::Handle<engine::GameObject> Combo1;
    engine::Handle<engine::GameObject> Combo2;
    engine::Handle<engine::GameObject> HornXP;
    engine::Handle<engine::GameObject> SignalHelpr;
    engine::Handle<engine::GameObject> TrainsPaarent;
    std::vector<engine::Sprite> DoorSprites;
    int SelTrain = 0;
    engine::Handle<engine::GameObject> SavePannel;
    engine::Handle<engine::Transform> SavePoint;
    engine::Handle<engine::GameObject> BackUpTrain;
    bool GameStarted = false;
    // The HUD's pause button, hidden once the level has ended.
    engine::Handle<engine::GameObject> PauseButton;

    // Lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Set-up and HUD
    int AssignCurLevel();
    void StartTest();
    void updateXP(int xp);
    // An award or penalty said on the banner with its reason: the language table's text of
    // `key` (else `english`), "{0}" in it standing for the amount ("+5XP", "-100XP"); red for a loss.
    void ScoreXP(int xp, const std::string& key, const std::string& english);
    void updateSpeedLimit(int limit);
    void ShowMsg(const std::string& text, bool isNegative);
    void hideMsg();
    void ShowUI();
    void HideUI();

    // Camera button
    void UpdateCamIndex();
    void LockCam();
    void UnlockCam();
    // The controls that fit the current view (see the source).
    void FitControlsToView();

    // Stations. The spot is the parking spot's object.
    void StationArrived(engine::GameObject* Spot);
    void BeforeFinalStation();
    void MakeIngame();
    void FuelStationArrived(engine::GameObject* Spot);
    void LevelCompleted();
    void FinishAction();
    engine::Routine CheckForTrainStart();
    void PlayPlayAreaRrSound();

    // Horn and brake buttons
    void HornSound();
    void HornAction(bool hold);
    void BreakSound();
    void HaltBreak();
    void StopBreakSound();
    // The brake button let go.
    void ReleaseBreak();

    // Pause panel and leaving
    void PauseGame(bool pause);
    void Replay();
    void Exit();
    void RestartLevel();
    void StartFromSavePoint();

    // Failures
    void Crashed();
    void TimeOut();
    void WrongStation();

    // Door button
    void ShowDoorButton();
    void HideDoorButton();
    void DoorButtonAction();
    void DoorHelp(bool open);

    // Points lever
    void indicateTurn(bool isLeft);
    void hideIndicators();
    void turnLeft(bool isLeft);
    void resetTurns();

    // Help pop-ups
    void ShowBrakeHelp();
    void ShowCamHelp();
    void ShowHornHelp();
    void ShowSwipeHelp();
    void HornXPHelp();
    void SignalHelp();
    void ShowTurnHelp();
    void HideOtherHelps();
    void ShowHelp();

    // The star rule, shared with the checks of the level table: stars for `xp` when `maxXp`
    // earns three. Sound for any `maxXp`, including values below 3.
    static int StarsFor(int xp, int maxXp);
    // LevelCompleted or LevelFailed.
    bool HasEnded() const;

private:
    void ShowNextCamIcon();
    int sliderListener_ = 0;
    // What a pause found, given back on resume.
    float resumeTimeScale_ = 1;
    Gamestate resumeState_ = Gamestate::Active;
};

}  // namespace game
