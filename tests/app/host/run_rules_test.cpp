// The rules of the studio run loop that hold without a panel: the plot's sampling and drawing,
// how far each studio's clock moves, the robot demo cycle, the readings and the return guard.
#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <cmath>

#include "app/history_graph.h"
#include "app/metric_plot.h"
#include "app/plot_samples.h"
#include "app/return_location_guard.h"
#include "app/robot_demo.h"
#include "app/studio_clock.h"
#include "app/studio_readings.h"
#include "models/model_factory.h"

namespace {

// Whether a pixel within one of (x, y) has about the colour `rgb` (lines are antialiased).
bool colour_near(const QImage& image, int x, int y, QRgb rgb) {
  // Looks at nine pixels, so (x, y) must lie at least one pixel inside the image. Each channel may
  // differ by up to 23, which admits the blended edge of a thin line.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QRgb p = image.pixel(x + dx, y + dy);
      if (std::abs(qRed(p) - qRed(rgb)) < 24 && std::abs(qGreen(p) - qGreen(rgb)) < 24 &&
          std::abs(qBlue(p) - qBlue(rgb)) < 24)
        return true;
    }
  return false;
}

// A sample is a list of time and value; an empty list reads as time 0.
double time_of(const QVariant& pair) {
  return pair.toList().value(0).toDouble();
}

// Covers the gap between samples and the cap on their number.
TEST(plot_samples_test, keeps_at_most_600_pairs_at_least_a_gap_apart) {
  QVariantList samples;
  EXPECT_TRUE(plot_samples::sample(samples, 0.0, 1.0));
  EXPECT_FALSE(plot_samples::sample(samples, 0.05, 1.0));  // not more than 0.05 s later
  EXPECT_TRUE(plot_samples::sample(samples, 0.051, 1.0));
  // Together with the two above, 1000 samples are accepted. Keeping the newest 600 drops the times
  // 0, 0.051 and i = 2 to 399, so i = 400 becomes the first.
  for (int i = 2; i < 1000; ++i) plot_samples::sample(samples, i * 0.1, i);
  ASSERT_EQ(samples.size(), plot_samples::MAX_SAMPLES);
  EXPECT_DOUBLE_EQ(time_of(samples.back()), 999 * 0.1);
  EXPECT_DOUBLE_EQ(time_of(samples.front()), 400 * 0.1);  // the oldest were dropped
}

// A time earlier than the last sample means another run, and mixing two runs would draw a line
// that goes back on itself.
TEST(plot_samples_test, restarts_when_the_model_clock_goes_back) {
  QVariantList samples;
  for (int i = 0; i < 10; ++i) plot_samples::sample(samples, i * 1.0, i);
  // A reset or reconfiguration from elsewhere: the clock is back at 0.
  EXPECT_TRUE(plot_samples::sample(samples, 0.0, 5.0));
  // The ten old samples are gone and the new one starts the list, rather than being refused for
  // coming too early.
  ASSERT_EQ(samples.size(), 1);
  EXPECT_DOUBLE_EQ(samples[0].toList()[1].toDouble(), 5.0);
  // A time that is not finite is refused; accepted, it would make each later time look like a step
  // back.
  EXPECT_FALSE(plot_samples::sample(samples, qInf(), 1.0));
  // drop_stale does the clearing alone, without adding a sample: the one left is at 0 s, later
  // than -1. It returns whether it dropped something.
  EXPECT_TRUE(plot_samples::drop_stale(samples, -1.0));
  EXPECT_TRUE(samples.isEmpty());
}

TEST(plot_samples_test, gear_history_every_0_2_s_of_running_model_time) {
  QVariantList history;
  // The time of the last row, kept by the caller and updated by sample_gear. It starts at 0, so
  // the first row is due at 0.2 s.
  double sample_time = 0.0;
  auto m = [](double t) { return QVariantMap{{"time_s", t}, {"input_power_w", 1.0}}; };
  // Here the gap itself is enough: 0.19 is refused and 0.2 accepted, unlike sample, which needs
  // more than its gap.
  EXPECT_FALSE(plot_samples::sample_gear(history, sample_time, m(0.19), true));
  EXPECT_TRUE(plot_samples::sample_gear(history, sample_time, m(0.2), true));
  EXPECT_FALSE(plot_samples::sample_gear(history, sample_time, m(5.0), false));  // paused
  EXPECT_DOUBLE_EQ(sample_time, 0.2);
  // Reset: the time of the last row follows the clock back.
  EXPECT_FALSE(plot_samples::sample_gear(history, sample_time, m(0.1), true));
  // Without this step back, no row would be added until the restarted clock had passed the old
  // time by 0.2 s.
  EXPECT_DOUBLE_EQ(sample_time, 0.1);
  // Rows a whole second apart are all accepted, 701 with the earlier one, and the cap leaves 600.
  for (int i = 1; i <= 700; ++i) plot_samples::sample_gear(history, sample_time, m(0.1 + i), true);
  EXPECT_EQ(history.size(), plot_samples::MAX_SAMPLES);
}

// The key names the measurement that is sampled for a studio; an empty key means there is none.
TEST(plot_samples_test, plotted_keys) {
  EXPECT_EQ(plot_samples::plotted_key("gravity"), "height_m");
  EXPECT_EQ(plot_samples::plotted_key("solar"), "energy_j");
  EXPECT_EQ(plot_samples::plotted_key("circuit"), "current_a");
  EXPECT_EQ(plot_samples::plotted_key("robotics"), "reach_m");
  EXPECT_EQ(plot_samples::plotted_key("heart"), "");
}

// The margin is 8 on each side, so a 116 x 56 area leaves 100 x 40 for the line, with the baseline
// at y = 48. Time 3 is halfway from 2 to 4, so x = 8 + 50 = 58. The largest size is 4, so the
// value 2 rises half of 40, to y = 28.
TEST(metric_plot_test, maps_time_across_and_negative_values_onto_the_baseline) {
  const QVariantList samples = {QVariantList{2.0, 4.0}, QVariantList{3.0, -2.0},
                                QVariantList{4.0, 2.0}};
  const QPolygonF line = metric_plot::points(samples, QSizeF(116, 56));
  ASSERT_EQ(line.size(), 3);
  EXPECT_EQ(line[0], QPointF(8, 8));    // largest |value| at the top
  EXPECT_EQ(line[1], QPointF(58, 48));  // negative: baseline
  EXPECT_EQ(line[2], QPointF(108, 28));
  // A single sample makes no line.
  EXPECT_TRUE(metric_plot::points({QVariantList{0.0, 1.0}}, QSizeF(100, 50)).isEmpty());
  // One instant only: the span is at least 0.01 s, the scale at least 0.01.
  const QPolygonF flat =
      metric_plot::points({QVariantList{1.0, 0.0}, QVariantList{1.0, 0.0}}, QSizeF(100, 50));
  // The minimum span and scale avoid a division by zero. With height 50 the baseline is 50 - 8 =
  // 42, where the value 0 belongs.
  EXPECT_EQ(flat[0], QPointF(8, 42));
}

TEST(metric_plot_test, draws_its_line_over_the_background) {
  metric_plot plot;
  plot.resize(200, 100);
  plot.samples = {QVariantList{0.0, 0.0}, QVariantList{1.0, 1.0}};
  QImage image(plot.size(), QImage::Format_RGB32);
  // render paints the widget into the image without showing a window.
  plot.render(&image);
  // This pixel is in the margin, where the line does not reach.
  EXPECT_EQ(image.pixel(2, 2), metric_plot::BACKGROUND);
  EXPECT_TRUE(colour_near(image, 100, 50, metric_plot::LINE));  // the diagonal's middle
}

// Rows are spread evenly by their position in the list, whatever their times, so two rows lie at
// the left and right ends.
TEST(history_graph_test, input_and_output_lines_over_the_row_index) {
  const QVariantList rows = {
      QVariantMap{{"input_power_w", 10.0}, {"output_power_w", 9.5}},
      QVariantMap{{"input_power_w", 5.0}, {"output_power_w", 0.0}},
  };
  const QSizeF size(116, 56);
  // The power 10 is the largest and touches the top; 5 is half of it and ends halfway down, at y =
  // 28.
  EXPECT_EQ(history_graph::points(rows, "input_power_w", size),
            QPolygonF({QPointF(8, 8), QPointF(108, 28)}));
  EXPECT_EQ(history_graph::points(rows, "output_power_w", size)[1], QPointF(108, 48));
  history_graph graph;
  graph.resize(116, 72);  // the graph's minimum height
  graph.rows = rows;
  QImage image(graph.size(), QImage::Format_RGB32);
  graph.render(&image);
  EXPECT_EQ(image.pixel(2, 2), history_graph::BACKGROUND);
  // At height 72 the baseline is y = 64. The input line falls from 8 to 36 and so passes 22 in the
  // middle, at x = 58.
  EXPECT_TRUE(colour_near(image, 58, 22, history_graph::INPUT_LINE));
  // The output line falls from near the top to the baseline, so its middle is at about 37.
  EXPECT_TRUE(colour_near(image, 58, 37, history_graph::OUTPUT_LINE));
}

// frame_step turns real seconds into model seconds; single_step is the fixed advance of one manual
// step, which does not follow the rate: earth_science steps 60 s at rate 1 and at rate 2.
TEST(studio_clock_test, frame_and_step_per_studio) {
  struct row {
    const char* studio;
    double rate;
    double frame_s;  // model seconds for one real second
    double step_s;
  };
  const row ROWS[] = {
      {"orbits", 1.0, 8 * 86400.0, 86400.0},  // 8 days per second: 691,200 s
      {"earth_science", 1.0, 60.0, 60.0},     // one model minute per real second
      {"earth_science", 2.0, 120.0, 60.0},
      {"molecules", 2.0, 1.0, 0.05},  // unscaled
      {"solar", 60.0, 60.0, 1.0},
      {"gravity", 0.5, 0.5, 0.05},
      {"gears", 1.0, 1.0, 0.05},
  };
  for (const row& r : ROWS) {
    // The last argument is the orbit speed in days per second. It is the same in every row, yet
    // changes just the orbits result.
    EXPECT_DOUBLE_EQ(studio_clock::frame_step(r.studio, 1.0, r.rate, 8.0), r.frame_s) << r.studio;
    EXPECT_DOUBLE_EQ(studio_clock::single_step(r.studio), r.step_s) << r.studio;
  }
}

// Each entry is the pose index being left, then the carrying and delivered flags as 0 or 1. "1:10"
// means that the parcel is held on leaving pose 1, and "4:01" that it has been put down by pose 4.
TEST(robot_demo_test, cycles_the_six_poses_and_carries_the_parcel_from_1_to_4) {
  robot_demo demo;
  demo.pose = robot_demo::POSES[0];
  demo.start();
  QStringList parcel;  // state while each pose is approached
  // Seven entries are six poses and the first again, which shows the cycle wrapping round with
  // both flags cleared. The frame limit ends the loop if the demo stops moving on.
  for (int frame = 0; frame < 200000 && parcel.size() < 7; ++frame) {
    // advance may change the index, so the pose being left has to be noted first.
    const int before = demo.index;
    demo.advance(0.01);
    if (demo.index != before)
      parcel << QString("%1:%2%3").arg(before).arg(demo.carrying).arg(demo.delivered);
  }
  EXPECT_EQ(parcel, QStringList({"0:00", "1:10", "2:10", "3:10", "4:01", "5:00", "0:00"}));
}

// The speed holds along the straight line between poses, not for each joint: half a second covers
// 25 of the 50 degrees, so both angles go half their way, to 15 and 20.
TEST(robot_demo_test, moves_at_50_degrees_per_second_and_step_moves_5) {
  robot_demo demo;
  demo.pose = QPointF(0, 0);
  demo.target = QPointF(30, 40);  // 50 degrees away
  demo.active = false;
  demo.advance(0.5);
  EXPECT_NEAR(demo.pose.x(), 15.0, 1e-9);
  EXPECT_NEAR(demo.pose.y(), 20.0, 1e-9);
  // Until here target_animation moved the arm, although the demo was off.
  demo.target_animation = false;
  demo.advance(0.5);
  EXPECT_NEAR(demo.pose.x(), 15.0, 1e-9);  // neither demo nor animation: the arm stays
  demo.start();
  // Set after start, so this target is the one in force. It has the same x as the pose, so the
  // whole 5 degrees go into y, from 20 to 25.
  demo.target = QPointF(15, 40);
  demo.nudge();
  // A manual step ends the automatic cycle.
  EXPECT_FALSE(demo.active);
  EXPECT_NEAR(demo.pose.y(), 25.0, 1e-9);
}

// take empties the stored place, so one capture can be restored once at most.
TEST(return_location_guard_test, a_changed_generation_drops_the_restore) {
  QVariantMap stored = return_location_guard::capture({{"position", "here"}});
  const QVariantMap taken = return_location_guard::take(stored);
  EXPECT_TRUE(stored.isEmpty());
  EXPECT_EQ(taken.value("hub").toMap().value("position"), "here");
  EXPECT_TRUE(return_location_guard::may_restore(taken, 3, 3, true));
  // -1 as the first generation matches whatever the second one is.
  EXPECT_TRUE(return_location_guard::may_restore(taken, -1, 7, true));
  EXPECT_FALSE(return_location_guard::may_restore(taken, 3, 4, true));
  // The last flag can refuse a restore even when the generations agree, and so can an empty place,
  // as below.
  EXPECT_FALSE(return_location_guard::may_restore(taken, 3, 3, false));
  EXPECT_FALSE(return_location_guard::may_restore({}, 3, 3, true));
}

// Checks mainly how each text starts and ends, so lines can be added in between without touching
// this test.
TEST(studio_readings_test, lines_from_real_models) {
  auto gravity = model_factory::make_model("gravity");
  QString text =
      studio_readings::readings("gravity", gravity->measurements(), true, gravity->parameters);
  EXPECT_TRUE(text.startsWith("PAUSED\nt = 0.000 s\nHeight = ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("m/s²"));

  auto circuit = model_factory::make_model("circuit");
  QVariantMap baseline = circuit->measurements();
  // A circuit baseline is a set of measurements with the parameters of that moment added under
  // "conditions".
  baseline.insert("conditions", circuit->parameters);
  text = studio_readings::readings("circuit", circuit->measurements(), true, circuit->parameters,
                                   baseline);
  EXPECT_TRUE(text.contains("Total current 0.9600 A"));
  EXPECT_TRUE(text.endsWith("Δ current +0.0000 A · Δ load +0.000 W\nSame source conditions"));
  QVariantMap changed = circuit->parameters;
  // Just the parameters change here, not the measurements, so the warning must come from comparing
  // the conditions.
  changed.insert("voltage_v", 24.0);
  text = studio_readings::readings("circuit", circuit->measurements(), true, changed, baseline);
  EXPECT_TRUE(text.endsWith("SOURCE CONDITIONS DIFFER"));

  auto robot = model_factory::make_model("robotics");
  QVariantMap m = robot->measurements();
  // The demo's progress reaches the readings in the same map as the model's measurements.
  m.insert({{"demo_running", true},
            {"demo_stage", 1},
            {"demo_carrying", true},
            {"demo_delivered", false}});
  text = studio_readings::readings("robotics", m, false, robot->parameters);
  EXPECT_TRUE(text.startsWith("AUTO SORTING\nTASK: Gripping parcel\n"));
  EXPECT_TRUE(text.endsWith("Parcel: in gripper"));

  auto gears = model_factory::make_model("gears");
  QVariantMap gear_baseline = gears->measurements();
  // The two flags are paused and meshed, in that order, as the first line of the text shows.
  text = studio_readings::gear_readings(gears->measurements(), true, true, gear_baseline);
  EXPECT_TRUE(text.startsWith("PAUSED  |  MESHED\nt = 0.00 s   ratio = 2.000"));
  EXPECT_TRUE(text.endsWith("Same input conditions"));
  // The gear baseline has no "conditions" entry; its measured inputs are compared instead.
  gear_baseline.insert("input_torque_nm", 9.0);
  EXPECT_TRUE(studio_readings::gear_readings(gears->measurements(), false, false, gear_baseline)
                  .endsWith("Input conditions differ"));
}

}  // namespace

namespace {

// Every measurement the readings and "How it works" texts read is one the model measures.
TEST(studio_readings_test, every_key_read_is_measured_by_the_model) {
  // Kept by hand: a key newly read by a text has to be added here too. A QVariantMap gives an
  // empty value for a missing key, so a misspelt one would show as zero or blank instead of
  // failing.
  const QMap<QString, QStringList> READ = {
      {"aeronautics", {"time_s", "q_pa", "aspect", "cl", "cd", "lift_n", "drag_n"}},
      {"earth_science",
       {"saturated", "minutes", "rain_mm", "infiltrated_mm", "soil_mm", "soil_fraction",
        "runoff_mm", "runoff_m3", "infiltration_rate", "runoff_rate", "balance_mm"}},
      {"circuit",
       {"status", "time_s", "topology", "source_voltage_v", "terminal_voltage_v", "current_a",
        "i1_a", "i2_a", "v1_v", "v2_v", "load_power_w", "internal_power_w", "source_energy_j",
        "power_error_w"}},
      {"solar",
       {"status", "time_s", "bus_voltage_v", "available_pv_w", "pv_used_w", "load_delivered_w",
        "load_current_a", "soc", "energy_j", "battery_current_a", "load_unmet_w",
        "balance_error_j", "controller_loss_w", "battery_bus_w", "battery_rate_w",
        "battery_loss_w", "pv_curtailed_w"}},
      {"gravity",
       {"impact", "time_s", "height_m", "velocity_m_s", "potential_j", "kinetic_j",
        "impact_time_s", "acceleration_m_s2"}},
      {"orbits", {"day", "earth_angle_rad", "moon_angle_rad", "earth_speed_m_s"}},
      {"heart", {"heart_rate_bpm", "period_s", "time_s"}},
      {"molecules", {"name", "geometry", "angle_deg", "atoms", "bonds"}},
      {"plants", {"time_s", "rate", "limiting"}},
      {"robotics", {"shoulder_deg", "elbow_deg", "end_x_m", "end_y_m", "reach_m"}},
      {"gears",
       {"time_s", "ratio", "input_rad_s", "output_rad_s", "output_torque_nm", "input_power_w",
        "output_power_w", "loss_w", "input_torque_nm"}},
  };
  for (auto it = READ.cbegin(); it != READ.cend(); ++it) {
    // The model has not run yet, so keys such as impact_time_s must be there from the start, not
    // just after the event they describe.
    const QVariantMap m = model_factory::make_model(it.key())->measurements();
    for (const QString& key : it.value())
      EXPECT_TRUE(m.contains(key)) << it.key().toStdString() << ": " << key.toStdString();
  }
}

}  // namespace
