#include "engine/physics/rope/Rope.h"

#include <algorithm>

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

/// The length of a rope whose end is not given, per link.
constexpr float kDefaultLinkLength = 0.1f;
/// Bullet gives a point of no mass to a held point.
constexpr float kHeld = 0;

}  // namespace

struct Rope::Body {
    std::unique_ptr<btSoftBody> soft;
};

Rope::Rope() = default;

Rope::~Rope() {
    Release();
}

void Rope::OnEnable() {
    Build();
}

void Rope::OnDisable() {
    Release();
}

void Rope::Rebuild() {
    Release();
    if (IsActiveAndEnabled()) {
        Build();
    }
}

void Rope::Release() {
    if (m_body) {
        PhysicsWorld::Get().Remove(*this, *m_body->soft);
        m_body.reset();
    }
}

void Rope::Build() {
    const int links = std::max(1, segments);
    Vector3 from = start ? start->Position() : GetNode().Position();
    Vector3 to = end ? end->Position() : from - Vector3(0, links * kDefaultLinkLength, 0);
    float span = glm::length(to - from);
    float rest = length > 0 ? length : span > 0 ? span : links * kDefaultLinkLength;
    if (!endAttached) {
        // A free end starts the rope straight, at its length, towards where the end is.
        Vector3 way = span > 0 ? (to - from) / span : Vector3(0, -1, 0);
        to = from + way * rest;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    int fixed = 1 | (endAttached ? 2 : 0);
    m_body = std::make_unique<Body>();
    m_body->soft.reset(
        btSoftBodyHelpers::CreateRope(world.SoftBodyInfo(), ToBullet(from), ToBullet(to), links - 1, fixed));
    btSoftBody& soft = *m_body->soft;
    soft.m_cfg.piterations = std::max(1, iterations);
    soft.m_cfg.kDP = std::clamp(damping, 0.0f, 1.0f);
    soft.m_materials[0]->m_kLST = std::clamp(stiffness, 0.0f, 1.0f);
    soft.setTotalMass(std::max(mass, 1e-4f));
    const int last = soft.m_nodes.size() - 1;
    if (endMass > 0 && !endAttached) {
        soft.setMass(last, soft.getMass(last) + endMass);
    }
    soft.setMass(0, kHeld);
    if (endAttached) {
        soft.setMass(last, kHeld);
    }
    // Bullet would take the links' present lengths as their rest lengths at
    // the first step: settle its constants now and then give the rope its own.
    soft.updateConstants();
    soft.m_bUpdateRtCst = false;
    for (int i = 0; i < soft.m_links.size(); ++i) {
        soft.m_links[i].m_rl = rest / links;
        soft.m_links[i].m_c1 = soft.m_links[i].m_rl * soft.m_links[i].m_rl;
    }
    soft.getCollisionShape()->setMargin(std::max(radius, 1e-3f));
    world.Add(*this, soft);
    AfterStep();
}

void Rope::BeforeStep() {
    btSoftBody& soft = *m_body->soft;
    auto hold = [&soft](int index, const Ref<Node>& node) {
        if (!node) {
            return;
        }
        // A held point has no mass: the step moves it by its velocity alone,
        // so this velocity takes it to its node, and the links feel it move.
        btSoftBody::Node& point = soft.m_nodes[index];
        point.m_v = (ToBullet(node->Position()) - point.m_x) / Time::FixedDeltaTime();
    };
    hold(0, start);
    if (endAttached) {
        hold(soft.m_nodes.size() - 1, end);
    }
}

void Rope::AfterStep() {
    const btSoftBody& soft = *m_body->soft;
    m_points.resize(soft.m_nodes.size());
    for (int i = 0; i < soft.m_nodes.size(); ++i) {
        m_points[i] = FromBullet(soft.m_nodes[i].m_x);
    }
    if (end && !endAttached) {
        end->SetPosition(m_points.back());
    }
}

float Rope::CurrentLength() const {
    float sum = 0;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        sum += glm::length(m_points[i] - m_points[i - 1]);
    }
    return sum;
}

void Rope::Describe(TypeBuilder<Rope>& type) {
    type.Base<Component>()
        .Field("start", &Rope::start)
        .Field("end", &Rope::end)
        .Field("endAttached", &Rope::endAttached)
        .Field("segments", &Rope::segments)
        .Field("length", &Rope::length)
        .Field("mass", &Rope::mass)
        .Field("endMass", &Rope::endMass)
        .Field("stiffness", &Rope::stiffness)
        .Field("damping", &Rope::damping)
        .Field("radius", &Rope::radius)
        .Field("iterations", &Rope::iterations)
        .Method("Rebuild", &Rope::Rebuild);
}

}  // namespace Engine
