{
    "name": "Stamp Ink",
    "queue": 3000,
    "blend": "alpha",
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
uniform vec4 _MainTex_ST;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = folio_ObjectToClip(a_Position);
}
#fragment
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
// A rubber stamp prints the face's shape in the ink's colour: the face's
// light and dark parts only shade the ink, its alpha cuts the shape.
void main() {
    vec4 face = texture(_MainTex, v_UV);
    float shade = 0.55 + 0.45 * dot(face.rgb, vec3(0.299, 0.587, 0.114));
    folio_FragColor = vec4(_Color.rgb * shade, _Color.a * face.a) * v_Color;
}
