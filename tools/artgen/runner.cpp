#include "runner.h"

#include <cstddef>
#include <utility>

#include "fixed_math.h"
#include "palette.h"

namespace artgen {

namespace {

// Body measures at the game's size, in sub-pixels.
constexpr int kThigh = 152;
constexpr int kShin = 148;
constexpr int kFoot = 60;
constexpr int kTorso = 168;
constexpr int kNeck = 34;
constexpr int kHeadRadius = 56;
constexpr int kUpperArm = 92;
constexpr int kForearm = 84;

constexpr int kThighRadius = 30;
constexpr int kShinRadius = 23;
constexpr int kShoeRadius = 19;
constexpr int kUpperArmRadius = 20;
constexpr int kForearmRadius = 17;
constexpr int kVestRadius = 50;

// The point `length` away from `from` in direction `deg` (from straight
// down, positive forward).
Point limb_end(Point from, int length, int deg) {
  const uint32_t phase = degrees_to_phase(deg);
  return Point{from.x + static_cast<int32_t>(div_round(int64_t{length} * sin_turn(phase), kOne)),
               from.y + static_cast<int32_t>(div_round(int64_t{length} * cos_turn(phase), kOne))};
}

// Where the joints of a pose fall, at scale 1.
struct Skeleton {
  Point hip, shoulder, neck_top, head;
  Point near_knee, near_ankle, far_knee, far_ankle;
  Point near_elbow, near_hand, far_elbow, far_hand;
};

Skeleton place(const Pose& p) {
  Skeleton s;
  s.hip = Point{kRunnerBodyColumn * kSub + p.hip_dx, p.hip_y};
  s.shoulder = limb_end(s.hip, kTorso, 180 - p.torso_deg);
  s.neck_top = limb_end(s.shoulder, kNeck, 180 - p.torso_deg - p.neck_deg);
  s.head = limb_end(s.shoulder, kNeck + kHeadRadius, 180 - p.torso_deg - p.neck_deg);
  s.near_knee = limb_end(s.hip, kThigh, p.near_leg.upper_deg);
  s.near_ankle = limb_end(s.near_knee, kShin, p.near_leg.lower_deg);
  s.far_knee = limb_end(s.hip, kThigh, p.far_leg.upper_deg);
  s.far_ankle = limb_end(s.far_knee, kShin, p.far_leg.lower_deg);
  s.near_elbow = limb_end(s.shoulder, kUpperArm, p.near_arm.upper_deg);
  s.near_hand = limb_end(s.near_elbow, kForearm, p.near_arm.lower_deg);
  s.far_elbow = limb_end(s.shoulder, kUpperArm, p.far_arm.upper_deg);
  s.far_hand = limb_end(s.far_elbow, kForearm, p.far_arm.lower_deg);
  return s;
}

class Painter {
 public:
  Painter(Canvas& canvas, int scale) : canvas_(canvas), scale_(scale) {}
  Point at(Point p) const { return Point{p.x * scale_, p.y * scale_}; }
  void capsule(Point a, Point b, int radius, uint8_t c) {
    canvas_.capsule(at(a), at(b), radius * scale_, c);
  }
  void disc(Point centre, int radius, uint8_t c) { canvas_.disc(at(centre), radius * scale_, c); }
  void pixel(Point p, uint8_t c) {
    const Point q = at(p);
    canvas_.set(q.x / kSub, q.y / kSub, c);
  }

 private:
  Canvas& canvas_;
  int scale_;
};

// Shades of one side of the body: the far limbs are in shadow.
struct Shades {
  uint8_t skin, skin_dark, sock, shoe, shoe_sole;
};

void draw_leg(Painter& paint, Point hip, Point knee, Point ankle, int foot_deg, const Shades& s) {
  paint.capsule(hip, knee, kThighRadius, s.skin);
  paint.capsule(knee, ankle, kShinRadius, s.skin);
  // The sock: the lowest third of the shin.
  const Point sock_top{ankle.x + (knee.x - ankle.x) / 4, ankle.y + (knee.y - ankle.y) / 4};
  paint.capsule(sock_top, ankle, kShinRadius, s.sock);
  // The shoe runs from just behind the ankle to the toes.
  const Point heel = limb_end(ankle, kShoeRadius / 2, -90 + foot_deg);
  const Point toe = limb_end(ankle, kFoot, 90 + foot_deg);
  paint.capsule(heel, toe, kShoeRadius, s.shoe);
  const Point sole_heel = limb_end(heel, kShoeRadius * 3 / 4, foot_deg);
  const Point sole_toe = limb_end(toe, kShoeRadius * 3 / 4, foot_deg);
  paint.capsule(sole_heel, sole_toe, kShoeRadius / 3, s.shoe_sole);
}

void draw_arm(Painter& paint, Point shoulder, Point elbow, Point hand, uint8_t skin) {
  paint.capsule(shoulder, elbow, kUpperArmRadius, skin);
  paint.capsule(elbow, hand, kForearmRadius, skin);
  paint.disc(hand, kForearmRadius + 4, skin);
}

}  // namespace

const char* runner_file_name(RunnerPicture picture) {
  switch (picture) {
    case RunnerPicture::kRun1: return "1.nik";
    case RunnerPicture::kRun2: return "2.nik";
    case RunnerPicture::kRun3: return "3.nik";
    case RunnerPicture::kRun4: return "4.nik";
    case RunnerPicture::kWinner: return "win.nik";
    case RunnerPicture::kTired: return "loose.nik";
  }
  return "";
}

Canvas draw_runner(const Pose& pose, int scale) {
  Canvas canvas(kRunnerWidth * scale, kRunnerHeight * scale, pal::kTransparent);
  Painter paint(canvas, scale);
  const Skeleton s = place(pose);

  const Shades near{pal::kSkin[5], pal::kSkin[3], pal::kWhite, pal::kRed[5], pal::kGrey[14]};
  const Shades far{pal::kSkin[2], pal::kSkin[1], pal::kGrey[10], pal::kRed[2], pal::kGrey[9]};

  // Far side first, then the body, then the near side over it.
  draw_arm(paint, s.shoulder, s.far_elbow, s.far_hand, far.skin);
  draw_leg(paint, s.hip, s.far_knee, s.far_ankle, pose.far_leg.foot_deg, far);

  // Shorts over the tops of both thighs, the vest from the hips up.
  // Shorts reach 40 % down the thigh.
  const Point far_thigh_mid{s.hip.x + (s.far_knee.x - s.hip.x) * 2 / 5,
                            s.hip.y + (s.far_knee.y - s.hip.y) * 2 / 5};
  const Point near_thigh_mid{s.hip.x + (s.near_knee.x - s.hip.x) * 2 / 5,
                             s.hip.y + (s.near_knee.y - s.hip.y) * 2 / 5};
  paint.capsule(s.hip, far_thigh_mid, kThighRadius + 6, pal::kShorts[2]);
  const Point waist = limb_end(s.hip, kTorso / 5, 180 - pose.torso_deg);
  paint.capsule(s.hip, waist, kVestRadius - 6, pal::kShorts[4]);
  const Point chest = limb_end(s.shoulder, kVestRadius / 2, -pose.torso_deg);
  paint.capsule(waist, chest, kVestRadius, pal::kShirt[4]);
  // The lit front of the vest and the shaded back.
  const Point front_shift = limb_end(Point{}, kVestRadius / 2, 90 - pose.torso_deg);
  paint.capsule(Point{waist.x + front_shift.x, waist.y + front_shift.y},
                Point{chest.x + front_shift.x, chest.y + front_shift.y}, kVestRadius / 3,
                pal::kShirt[6]);
  paint.capsule(Point{waist.x - front_shift.x, waist.y - front_shift.y},
                Point{chest.x - front_shift.x, chest.y - front_shift.y}, kVestRadius / 3,
                pal::kShirt[2]);
  // A race bib on the chest.
  const Point bib = limb_end(waist, kTorso / 3, 180 - pose.torso_deg);
  paint.disc(Point{bib.x + front_shift.x / 2, bib.y + front_shift.y / 2}, 22, pal::kWhite);

  // Neck, hair, face.
  paint.capsule(s.shoulder, s.neck_top, 22, near.skin_dark);
  const int face_deg = 180 - pose.torso_deg - pose.neck_deg;
  const Point hair = limb_end(s.head, 14, face_deg + 40);
  paint.disc(s.head, kHeadRadius, near.skin);
  paint.disc(hair, kHeadRadius - 8, pal::kHair[2]);
  const Point face = limb_end(s.head, 14, face_deg - 120);
  paint.disc(face, kHeadRadius - 14, near.skin);
  paint.pixel(limb_end(s.head, 30, face_deg - 80), pal::kGrey[1]);  // the eye
  if (pose.mouth_open) paint.pixel(limb_end(s.head, 34, face_deg - 135), pal::kRed[0]);

  draw_leg(paint, s.hip, s.near_knee, s.near_ankle, pose.near_leg.foot_deg, near);
  paint.capsule(s.hip, near_thigh_mid, kThighRadius + 6, pal::kShorts[4]);
  draw_arm(paint, s.shoulder, s.near_elbow, s.near_hand, near.skin);

  if (pose.sweat) {
    const Point drop1 = limb_end(s.head, kHeadRadius + 40, face_deg + 40);
    const Point drop2 = limb_end(s.head, kHeadRadius + 36, face_deg - 10);
    paint.disc(drop1, 12, pal::kSweat[1]);
    paint.disc(drop2, 10, pal::kSweat[2]);
  }

  canvas.outline(pal::kTransparent, pal::kOutline);
  return canvas;
}

Pose runner_pose(RunnerPicture picture) {
  Pose p;
  switch (picture) {
    case RunnerPicture::kRun1:  // stride, near leg reaching forward: also the start pose
      p.hip_dx = 8;
      p.hip_y = 23 * kSub + 8;
      p.torso_deg = 12;
      p.neck_deg = -6;
      p.near_leg = {30, 10, -12};
      p.far_leg = {-26, -48, 45};
      p.near_arm = {-42, 48};
      p.far_arm = {38, 128};
      break;
    case RunnerPicture::kRun2:  // passing, near leg under the body, far knee high
      p.hip_dx = 8;
      p.hip_y = 23 * kSub;
      p.torso_deg = 10;
      p.neck_deg = -6;
      p.near_leg = {4, -10, 0};
      p.far_leg = {58, -22, 40};
      p.near_arm = {-12, 72};
      p.far_arm = {14, 100};
      break;
    case RunnerPicture::kRun3:  // stride, far leg reaching forward
      p = runner_pose(RunnerPicture::kRun1);
      std::swap(p.near_leg, p.far_leg);
      std::swap(p.near_arm, p.far_arm);
      break;
    case RunnerPicture::kRun4:  // passing, far leg under the body, near knee high
      p = runner_pose(RunnerPicture::kRun2);
      std::swap(p.near_leg, p.far_leg);
      std::swap(p.near_arm, p.far_arm);
      break;
    case RunnerPicture::kWinner:  // upright, both arms raised in a V
      p.hip_y = 23 * kSub + 4;
      p.torso_deg = -4;
      p.neck_deg = -14;
      p.near_leg = {12, 4, 0};
      p.far_leg = {-12, -4, 0};
      p.near_arm = {132, 152};
      p.far_arm = {-132, -152};
      p.mouth_open = true;
      break;
    case RunnerPicture::kTired:  // bent over, hands on the knees, head hanging
      p.hip_dx = -5 * kSub;
      p.hip_y = 27 * kSub;
      p.torso_deg = 50;
      p.neck_deg = 60;
      p.near_leg = {55, -20, 0};
      p.far_leg = {45, -26, 0};
      p.near_arm = {-2, -2};
      p.far_arm = {-6, -6};
      p.mouth_open = true;  // panting
      p.sweat = true;
      break;
  }
  return p;
}

}  // namespace artgen
