{
    "name": "Particles Alpha",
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
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = folio_ObjectToClip(a_Position);
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
    // A soft round spot, whatever the texture.
    float spot = 1.0 - smoothstep(0.3, 1.0, length(v_UV * 2.0 - 1.0));
    vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
    folio_FragColor = vec4(c.rgb, c.a * spot);
}
