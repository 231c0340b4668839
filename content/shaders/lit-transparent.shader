{
    "name": "Lit Transparent",
    "queue": 3000,
    "blend": "alpha",
    "cull": "off",
    "depthWrite": false,
    "castShadows": false,
    "properties": {
        "_Color": {"color": [1, 1, 1, 1]},
        "_MainTex": {"texture": "white"}
    }
}
#vertex
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
uniform vec4 _MainTex_ST;
void main() {
    v_World = folio_ObjectToWorld(a_Position);
    v_Normal = folio_NormalToWorld(a_Normal);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = folio_ViewProjection * vec4(v_World, 1.0);
}
#fragment
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    folio_FragColor = vec4(folio_Lighting(v_World, normalize(v_Normal), albedo.rgb), albedo.a);
}
