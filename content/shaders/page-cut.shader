{
    "name": "Page Cut",
    "queue": 2000,
    "properties": {
        "_Color": {"color": [1, 1, 1, 1]},
        "_MainTex": {"texture": "white"},
        "_MaskTex": {"texture": "white"},
        "_PageRect": {"vector": [-1, -1, 1, 1]},
        "_Strip": {"float": 0},
        "_CutLeft": {"float": 0},
        "_CutRight": {"float": 1},
        "_CutTop": {"float": 0},
        "_CutBottom": {"float": 1},
        "_LeftSoftness": {"float": 0},
        "_RightSoftness": {"float": 1},
        "_TopSoftness": {"float": 0},
        "_BottomSoftness": {"float": 1}
    }
}
#vertex
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec2 v_Page;
uniform vec4 _MainTex_ST;
uniform vec4 _PageRect;
void main() {
    v_World = folio_ObjectToWorld(a_Position);
    v_Normal = folio_NormalToWorld(a_Normal);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    // Where on the page: 0 at the +x and +z edges, 1 at the -x and -z edges.
    v_Page = (_PageRect.zw - a_Position.xz) / (_PageRect.zw - _PageRect.xy);
    gl_Position = folio_ViewProjection * vec4(v_World, 1.0);
}
#fragment
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in vec2 v_Page;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform float _Strip;
uniform float _CutLeft;
uniform float _CutRight;
uniform float _CutTop;
uniform float _CutBottom;
uniform float _LeftSoftness;
uniform float _RightSoftness;
uniform float _TopSoftness;
uniform float _BottomSoftness;
bool Within(vec2 p, float left, float right, float top, float bottom) {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}
void main() {
    bool kept = Within(v_Page, _CutLeft, _CutRight, _CutTop, _CutBottom);
    bool strip = !kept && Within(v_Page, _LeftSoftness, _RightSoftness, _TopSoftness, _BottomSoftness);
    if ((_Strip > 0.5 ? !strip : !kept) || texture(_MaskTex, clamp(v_Page, 0.0, 1.0)).a < 0.5) {
        discard;
    }
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    folio_FragColor = vec4(folio_Lighting(v_World, normalize(v_Normal), albedo.rgb), albedo.a);
}
