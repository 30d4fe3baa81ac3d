#include "common/number_text.h"
#include "common/testing/snapshot.h"
#include "transformer/load_curve_window.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <gtest/gtest.h>

using common::test_support::save_snapshot;
using transformer::CurveFailure;
using transformer::FieldTexts;
using transformer::LoadCurve;
using transformer::LoadCurveWindow;
using transformer::Model;

namespace {

FieldTexts first_example(const char* amps = "3")
{
    return { { "8", "0.5", "55", "50", "", "", "300", amps, "10000" }, "240V 50Hz" };
}

QXYSeries* series(LoadCurveWindow& window, const QString& name)
{
    auto* view = window.findChild<QChartView*>("ChartView1");
    EXPECT_NE(view, nullptr);
    for (QAbstractSeries* s : view->chart()->series())
        if (s->name() == name)
            return static_cast<QXYSeries*>(s);
    ADD_FAILURE() << "no series " << name.toStdString();
    return nullptr;
}

QString picture(double value) { return QString::fromStdString(common::picture_text(value)); }

QPalette dark_palette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

} // namespace

TEST(LoadCurveWindow, DrawsTheCurveAndMarksTheCurrentInTheFields)
{
    LoadCurveWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Load Curve");
    const LoadCurve curve = transformer::load_curve(Model {}, first_example());
    window.show_curve(curve);

    struct Line {
        const char* name;
        double transformer::LoadPoint::*value;
    };
    const Line lines[] = {
        { "DC Volts", &transformer::LoadPoint::dc_volts },
        { "Ripple Volts P-P", &transformer::LoadPoint::ripple_volts },
        { "Duty Cycle %", &transformer::LoadPoint::duty_pct },
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        QXYSeries* drawn = series(window, line.name);
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(drawn->count(), qsizetype(curve.points.size()));
        for (size_t i = 0; i < curve.points.size(); ++i) {
            EXPECT_EQ(drawn->at(qsizetype(i)).x(), curve.points[i].load_amps);
            EXPECT_EQ(drawn->at(qsizetype(i)).y(), curve.points[i].*line.value);
        }
    }
    QXYSeries* duty = series(window, "Duty Cycle %");
    ASSERT_FALSE(duty->attachedAxes().isEmpty());
    EXPECT_EQ(static_cast<QValueAxis*>(duty->attachedAxes().last())->max(), 100) << "percent on its own axis";

    QXYSeries* mark = series(window, "Load Current in the Fields");
    ASSERT_EQ(mark->count(), 2);
    EXPECT_EQ(mark->at(0).x(), 3);
    EXPECT_EQ(mark->at(1).x(), 3);
    EXPECT_EQ(mark->at(0).y(), 0);
    EXPECT_GT(mark->at(1).y(), curve.field_point->dc_volts) << "the mark spans the volts drawn";
    QXYSeries* dots = series(window, "marked volts");
    ASSERT_EQ(dots->count(), 2);
    EXPECT_EQ(dots->at(0), QPointF(3, curve.field_point->dc_volts));

    EXPECT_EQ(window.note(),
        "The model delivers up to " + picture(curve.largest_amps)
            + " Amps DC.  At the marked 3.00 Amps: 59.98 Peak Volts, ripple 1.80 Volts P-P, duty cycle 100.00 %.");
    save_snapshot(window, "transformer_load_curve");
    window.setPalette(dark_palette());
    EXPECT_EQ(window.findChild<QChartView*>("ChartView1")->chart()->theme(), QChart::ChartThemeDark);
    save_snapshot(window, "transformer_load_curve_dark");
    window.setPalette(QPalette(Qt::white));
    EXPECT_EQ(window.findChild<QChartView*>("ChartView1")->chart()->theme(), QChart::ChartThemeLight);
}

TEST(LoadCurveWindow, ACurrentBeyondTheCurveIsMarkedWhereItLies)
{
    LoadCurveWindow window;
    window.show();
    const LoadCurve curve = transformer::load_curve(Model {}, first_example("13"));
    ASSERT_EQ(curve.failure, CurveFailure::None);
    window.show_curve(curve);
    QXYSeries* mark = series(window, "Load Current in the Fields");
    ASSERT_EQ(mark->count(), 2);
    EXPECT_EQ(mark->at(0).x(), 13);
    auto* amps_axis = static_cast<QValueAxis*>(mark->attachedAxes().first());
    EXPECT_GE(amps_axis->max(), 13) << "the mark is in sight";
    EXPECT_EQ(series(window, "marked volts")->count(), 0);
    EXPECT_TRUE(window.note().endsWith("The marked 13.00 Amps is more than it can deliver."))
        << window.note().toStdString();
    save_snapshot(window, "transformer_load_curve_beyond");
}

TEST(LoadCurveWindow, SaysWhyThereIsNoCurve)
{
    struct Row {
        const char* name;
        FieldTexts fields;
        QString note;
    };
    const Row rows[] = {
        { "no load", first_example(""),
            "No curve: enter a Secondary Load Current above zero and press Calculate." },
        { "capacitor 0", { { "8", "0.5", "55", "50", "", "", "300", "3", "0" }, "240V 50Hz" },
            "No curve: the calculation cannot be completed with the data in the main window." },
        { "loaded voltage below the diode drop",
            { { "8", "0.5", "1", "0.9", "", "", "300", "3", "10000" }, "240V 50Hz" },
            "No curve: the transformer delivers no DC current at any load." },
    };
    LoadCurveWindow window;
    window.show();
    EXPECT_EQ(window.note(), "Press Calculate in the main window to draw the load curve.");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.show_curve(transformer::load_curve(Model {}, first_example()));
        window.show_curve(transformer::load_curve(Model {}, row.fields));
        EXPECT_EQ(window.note(), row.note);
        for (const char* name : { "DC Volts", "Ripple Volts P-P", "Duty Cycle %",
                 "Load Current in the Fields", "marked volts", "marked duty cycle" })
            EXPECT_EQ(series(window, name)->count(), 0) << name << ": the last curve is gone";
    }
    save_snapshot(window, "transformer_load_curve_none");
}
