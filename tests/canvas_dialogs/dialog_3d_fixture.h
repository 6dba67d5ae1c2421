// The 3D perspective editor over a working copy of a 3D object whose scene
// starts as a new 3D layer's (stage 0, Box1 1 current, box counter 1), shown
// without a modal loop so that tests can drive its widgets with events.
#pragma once

#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/layer/vector_object.h"
#include "_manga/perspective/camera_control_3d.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/widget_3d.h"
#include "canvas_dialogs/widget_3d_panel.h"
#include "canvas_dialogs/widget_3d_panel_list.h"
#include "canvas_dialogs/widget_3d_panel_prop.h"
#include "tests/support/scene_3d.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

class Dialog3DFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        answerPenInputQuestion();
        m_object.Set3D(u"scene");
        vask::BuildDefault3DScene(*m_object.m_scene);
        m_object.m_scene->m_boxCount = 1;
        m_dialog = Dialog3D::instance();
        m_dialog->setObject(m_object);
    }

    void TearDown() override { m_dialog->hide(); }

    void showDialog()
    {
        m_dialog->show();
        QApplication::processEvents();
    }

    vask::C3DScene& scene() { return m_dialog->m_view->m_scene; }
    vask::C3DCameraControl& control() { return *m_dialog->m_view->m_control; }
    Widget3DPanel& panel() { return *m_dialog->m_panel; }
    Widget3DPanelProp& prop() { return *m_dialog->m_panel->m_prop; }
    Widget3DPanelList& list() { return *m_dialog->m_panel->m_list; }

    // A wheel turn over the view by delta (120 a notch, positive forward).
    void wheel(int delta)
    {
        Widget3D* view = m_dialog->m_view;
        const QPointF at(view->width() / 2, view->height() / 2);
        QWheelEvent event(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    vask::CVectorObject m_object;
    Dialog3D* m_dialog = nullptr;
};
