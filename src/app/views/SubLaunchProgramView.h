// The launch page: the program chooser, and the chosen program's name and path. A path the
// button record cannot hold whole is refused with a message. Changes its LaunchPageModel.
#pragma once

#include "BrafoImageView.h"

#include <functional>
#include <optional>

class LaunchPageModel;
class ZqTextField;

class SubLaunchProgramView : public BrafoImageView {
    Q_OBJECT
public:
    // Asks the user for a program; ApplicationChooser by default (tests answer themselves).
    using Chooser = std::function<std::optional<QString>(QWidget *over)>;
    // Tells the user a path is too long; the message dialog by default.
    using Refusal = std::function<void()>;

    explicit SubLaunchProgramView(LaunchPageModel &model);

    void initData() override;
    void initControls() override;
    void fillSettingData() override;
    void buttonAction(ZqButton *sender) override;

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    void setRefusal(Refusal refusal) { m_refusal = std::move(refusal); }
    // The file chooser, and what it chose.
    void chooseProgram();

    ZqButton *launchProBtn() const { return m_launchProBtn; }
    ZqTextField *launchPathLab() const { return m_launchPathLab; }

private:
    LaunchPageModel &m_model;
    Chooser m_chooser;
    Refusal m_refusal;
    ZqButton *m_launchProBtn = nullptr;
    ZqTextField *m_launchPathLab = nullptr;
};
