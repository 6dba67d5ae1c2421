// The main window's gradient list filled with "g0" .. "g<n - 1>" for the
// gradient editor's tests, and the editor shown in either role.
#pragma once

#include "_manga/gradient/gradient.h"
#include "host/tool_windows.h"
#include "host/window_host.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_edit.h"
#include "panels/widget_grad_prop.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/main_window_host.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

inline vask::CGradient named(const std::u16string& name, std::initializer_list<double> stops = {0.0, 1.0})
{
    vask::CGradient gradient;
    gradient.Init(name, 0, 0);
    for (double p : stops)
        gradient.AddColorStop(0xFF000000u, 1.0, vask::GRADIENT_CURVE_LINEAR, p);
    gradient.Commit();
    return gradient;
}

inline std::u16string nameAt(int index)
{
    return theWindowHost()->gradientList()[static_cast<size_t>(index)].GetName();
}

// The main window's list holds "g0" .. "g<count - 1>", gradient `current` current.
class GradEditTest : public ::testing::Test
{
protected:
    void SetUp() override { fill(8, 0); }

    void TearDown() override
    {
        hideGradientEditor();
        closeMainCanvases();
    }

    static void fill(int count, int current)
    {
        std::vector<vask::CGradient>& list = theWindowHost()->gradientList();
        list.clear();
        for (int i = 0; i < count; ++i)
            list.push_back(named(u"g" + QString::number(i).toStdU16String(), {0.0, 0.5, 1.0}));
        theWindowHost()->setGradientIndex(current);
    }

    // A shown editor of the role, its panel sized.
    std::unique_ptr<DialogGradEdit> shownDialog(int mode = 0)
    {
        auto dialog = std::make_unique<DialogGradEdit>(nullptr);
        dialog->setMode(mode);
        dialog->resize(600, 500);
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    static void selectStop(DialogGradEdit& dialog, int stop)
    {
        dialog.m_prop->m_anchorBar->m_bar.m_selected = stop;
        dialog.m_prop->updateControl();
    }
};
